// Entry point of the poem disk "Alvesund".
#include "core/production_recipes.h"

int main(int argc, char** argv) { return democore::productionMain(argc, argv, democore::poemDiskRecipe()); }
