// Entry point of the demo production "Vantrelle".
#include <memory>

#include "demo/demo.h"
#include "app/production_recipes.h"
#include "scenes/velmora.h"

int main(int argc, char** argv) {
    return democore::demoMain(
        argc, argv, [](democore::Demo& demo) { demo.addScene("velmora", std::make_unique<democore::Velmora>()); });
}
