// Learns the embedded models from their corpora; the build runs it once per model
// (cmake/MerovantModels.cmake), and `--evaluate` prints a model's held-out figures.
#include "learn/rows_file.h"
#include "learn/trainer.h"

#include <array>

namespace {

using namespace merovant;

learn::TrainerEntry sample_entry()
{
    learn::TrainingSettings settings;
    settings.buckets = 20'000;
    settings.epochs = 100;
    settings.learning_rate = 1.0;
    return { "learn_sample", settings, learn::read_rows_file, {} };
}

}

int main(int argc, char** argv)
{
    std::array const entries { sample_entry() };
    return learn::run_trainer(entries, argc, argv);
}
