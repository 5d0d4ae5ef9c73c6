#pragma once
#include <string>
#include <string_view>

namespace hr::platform {

// Shaders are written once in the part of GLSL that GL 3.3 core and GLES 3.0 share; only the
// first lines differ.
std::string ShaderPrelude(bool gles);

// Compiles and links a program with the current context; 0, with the driver's log in *error,
// when that fails. Names are unsigned so no GL header leaks into ours.
unsigned CompileProgram(std::string_view name, bool gles, std::string_view vertex,
                        std::string_view fragment, std::string* error);

// Whether the current context is GLES.
bool CurrentContextIsGles();

}  // namespace hr::platform
