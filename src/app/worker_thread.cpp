#include "app/worker_thread.h"
