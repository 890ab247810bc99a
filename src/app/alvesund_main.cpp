// Entry point of the poem disk "Alvesund".
#include "app/production_recipes.h"

int main(int argc, char** argv) { return democore::productionMain(argc, argv, democore::poemDiskRecipe()); }
