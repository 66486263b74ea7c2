#pragma once
#include "app/options.h"

// Runs the game with parsed options; returns the process exit code.
int run_app(const Options& opts);
