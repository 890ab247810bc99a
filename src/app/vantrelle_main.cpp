// Entry point of the demo production "Vantrelle".
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/log.h"

int main(int argc, char** argv) {
    using democore::ParsedCommandLine;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedCommandLine parsed = democore::parseCommandLine(args);
    switch (parsed.action) {
        case ParsedCommandLine::Action::Help:
            std::fputs(democore::usageText("vantrelle").c_str(), stdout);
            return 0;
        case ParsedCommandLine::Action::Version:
            std::printf("vantrelle %s\n", ENGINE_VERSION);
            return 0;
        case ParsedCommandLine::Action::Error:
            std::fprintf(stderr, "vantrelle: %s\n%s", parsed.error.c_str(), democore::usageText("vantrelle").c_str());
            return 2;
        case ParsedCommandLine::Action::Run:
            break;
    }
    if (parsed.options.workDir) {
        if (chdir(parsed.options.workDir->c_str()) != 0) {
            std::fprintf(stderr, "vantrelle: cannot run in %s: %s\n", parsed.options.workDir->c_str(),
                         std::strerror(errno));
            return 2;
        }
        democore::Log::reopen("log.txt");
    }
    democore::Log::line("initializing demo");
    std::puts("vantrelle: the production is not built yet; this run only writes log.txt.");
    return 0;
}
