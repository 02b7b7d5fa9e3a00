// perlinde: the Office stand-in's command line.
#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    CLI::App app{"perlinde - places seal stamps into Word, Excel and PowerPoint documents"};
    // Zero or one subcommand is accepted, so a bare call gets past parsing to the message below.
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    std::cout << "perlinde: no command has been built yet; see the README.\n";
    return 0;
}
