/*
 * Turns a vertex and a fragment source into a linked GL program, with the prelude for the wanted
 * GL flavour put in front of each. On failure the objects made so far are deleted and 0 is
 * returned; on success the caller owns the program.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace hr::platform {

std::string ShaderPrelude(bool gles) {
    if (gles)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string* log) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The length counts the closing zero and may be 0; at least one zeroed byte keeps buf a
        // valid empty string.
        std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, buf.data());
        *log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned CompileProgram(std::string_view name, bool gles, std::string_view vertex,
                        std::string_view fragment, std::string* error) {
    std::string prelude = ShaderPrelude(gles);
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, prelude + std::string(vertex), &log);
    if (!vs) {
        if (error) *error = std::string(name) + ": vertex shader: " + log;
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + std::string(fragment), &log);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = std::string(name) + ": fragment shader: " + log;
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go away with the program, so neither
    // outcome below has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, buf.data());
        if (error) *error = std::string(name) + ": link: " + buf.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

bool CurrentContextIsGles() {
    // Epoxy asks the current context, so one must be current.
    return !epoxy_is_desktop_gl();
}

}  // namespace hr::platform
