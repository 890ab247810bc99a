// The productions this engine plays, one recipe each, for the executables' main functions.
#pragma once

#include "app/demo_application.h"

namespace democore {

// Parameters the script binds to splines read them from data/splines/, those bound to signals
// follow the music; set before the script is read.
void followSplines();

// The demo, with the scenes the registrar creates.
ProductionRecipe demoRecipe(SceneRegistrar registerScenes);
// The poem disk. In fixed-step runs its clock moves by the step once per frame.
ProductionRecipe poemDiskRecipe();

// The whole demo program with the given scenes.
int demoMain(int argc, char** argv, const SceneRegistrar& registerScenes);

}  // namespace democore
