/*
 * Parses the switches and runs the app; a refused command line prints its error and exits with 2.
 */
#include <string>

#include "app/app.h"
#include "app/options.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
    Options opts;
    std::string error;
    if (!parse_options(argc, argv, opts, error)) {
        qm::err_line(error);
        return 2;
    }
    return run_app(opts);
}
