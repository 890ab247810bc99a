// What is wrong with the shaders just loaded, in a line each for the author: sources that do not
// compile, programs that do not link, and shader files in the folder that gave no program.
#pragma once

#include <string>
#include <vector>

namespace democore {

class Shader;

// The first line of what the compiler or linker said about a program that does not work ("0:3(5):
// error: ..."), the vertex shader's faults named as such; empty when it works.
std::string shaderFailure(const Shader& shader);

// Needs the GL context the shaders were built in. folder is the shader folder ("data/shaders/").
std::vector<std::string> shaderProblems(const std::string& folder);

}  // namespace democore
