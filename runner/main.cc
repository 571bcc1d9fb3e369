// korvane-run: the headless runner; everything but this entry point lives in korvane_cli.
#include "runner/runner.h"

int main(int argc, char** argv) { return korvane::RunnerMain(argc, argv); }
