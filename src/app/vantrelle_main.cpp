// Entry point of the demo production "Vantrelle".
#include "core/demo.h"
#include "core/demo_application.h"

int main(int argc, char** argv) {
    return democore::demoMain(argc, argv, [](democore::Demo&) {
        // The production's scene is created and registered here as "velmora" once it exists.
    });
}
