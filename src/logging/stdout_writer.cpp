/*
 * Hands out the one StdoutWriter, created on the first call.
 */
#include "logging/stdout_writer.hpp"

#include <unistd.h>

namespace tarvo::logging {

StdoutWriter& stdout_writer() {
    static StdoutWriter* const writer = new StdoutWriter(STDOUT_FILENO);
    return *writer;
}

}  // namespace tarvo::logging
