// Entry point of the demo production "Vantrelle".
#include <cstdio>

#include "core/log.h"

int main() {
    democore::Log::line("initializing demo");
    std::puts("vantrelle: the window and the production are not built yet; this run only writes log.txt.");
    return 0;
}
