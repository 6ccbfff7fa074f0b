/*
 * Answers a command that has no body yet with a German failure naming it.
 */
#include "app/bindings/bodies.h"

namespace merovant::app::bodies {

Answer not_yet_available(std::string_view command)
{
    return std::unexpected("Noch nicht verfügbar: " + std::string(command));
}

}
