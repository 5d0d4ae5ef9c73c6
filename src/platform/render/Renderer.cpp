/*
 * Draws a scene's meshes and billboards as one camera sees them, with a shadow map for the sun.
 * DrawScene gathers the meshes into items, sorts pointers to them into opaque, transparent and
 * shadow-casting lists, and writes one instance buffer for all three. The passes then run in a
 * fixed order: shadow map, optional backdrop, opaque, transparent, billboards. Instances are found
 * by their position in a list, so the lists must not change once the buffer is written. Unit
 * meshes are built on first use and kept until the renderer goes; the work vectors are reused from
 * call to call.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/MeshView.h"
#include "platform/render/Meshes.h"

namespace hr::platform {

namespace {

// Places a vertex and prepares what the lighting needs. Locations 0 and 1 come from the mesh, 2 to
// 7 from the instance, and must match Mesh and DrawRuns. A scale of (2, 1, 1) has cofactors (1, 2,
// 2), so a normal (1, 1, 0) leans to (1, 2, 0), square to the stretched surface. A mirroring scale
// makes the determinant negative and would turn normals inwards, hence the sign test. The
// light-space point is moved 0.015 along the normal so that a surface does not shade itself.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out float vFinish;
out vec4 vLight;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Cofactors give the normal under any scale without a per-vertex inverse.
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = cof * aNormal;
    if (dot(m[0], cof[0]) < 0.0) n = -n;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
    vNormal = n;
    vWorld = world.xyz;
    vColor = aColor;
    vEmission = aEmission.rgb;
    vFinish = aEmission.a;
    vLight = uLightViewProj * vec4(world.xyz + n * 0.015, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Lights a pixel in linear colour and converts back with a gamma of 2.2. Shadow averages nine
// comparisons, so three lit taps give a third of the sun, and points outside the map count as lit.
// Ambient goes from ground to sky with the normal's height. The board pattern uses world position,
// so it runs on across neighbouring meshes: x = 0.35 is 2.5 boards along, the middle of row 2.
// Seams widen with the pixel's footprint to keep them from flickering far off. A peak of 2 halves
// (2, 1, 0.5) to (1, 0.5, 0.25).
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in float vFinish;
in vec4 vLight;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
uniform float uShadowOn;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float Shadow() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float s = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z));
    return s / 9.0;
}
float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
// Boards 14 cm wide running along z, each of its own tone, with seams, end joints and grain.
float Boards(vec3 p) {
    float across = p.x / 0.14;
    float row = floor(across);
    float shift = Hash(vec2(row, 7.0)) * 2.4;
    float along = (p.z + shift) / 2.4;
    float tone = 0.9 + 0.18 * Hash(vec2(row, floor(along)));
    float fx = fract(across), fz = fract(along);
    float wx = max(fwidth(across), 0.03), wz = max(fwidth(along), 0.004);
    float seam = smoothstep(0.0, wx, fx) * smoothstep(1.0, 1.0 - wx, fx);
    float joint = smoothstep(0.0, wz, fz) * smoothstep(1.0, 1.0 - wz, fz);
    float grain = 0.965 + 0.035 * sin(p.z * 21.0 + sin(p.x * 37.0 + row) * 2.0);
    return tone * grain * mix(0.78, 1.0, seam * joint);
}
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    vec3 albedo = pow(vColor.rgb, vec3(2.2));
    float gloss = 0.16;
    if (vFinish > 0.5) {
        albedo *= Boards(vWorld);
        gloss = 0.35;
    }
    float ndl = max(dot(n, uTowardSun), 0.0);
    float lit = ndl > 0.0 && uShadowOn > 0.5 ? Shadow() : 1.0;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uTowardSun + v);
    float spec = pow(max(dot(n, h), 0.0), 48.0) * gloss * ndl * lit;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 4.0) * 0.22;
    vec3 c = albedo * (ambient + uSunColor * (ndl * lit)) + uSunColor * spec + ambient * rim;
    c += pow(vEmission, vec3(2.2)) * 0.6;
    // Over-bright colours keep their hue instead of washing out to white.
    float peak = max(c.r, max(c.g, c.b));
    if (peak > 1.0) c /= peak;
    fragColor = vec4(pow(c, vec3(1.0 / 2.2)), vColor.a);
}
)";

// Takes the instance matrix from the same locations as the mesh shader, so one vertex array serves
// both passes; the normal and the colours are left unread.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Depth is written without any help from the shader, but GLES will not link a program that has no
// fragment stage.
const char* kShadowFragment = R"(
void main() {}
)";

// Makes one triangle larger than the screen from the vertex number alone: 0, 1 and 2 give (0, 0),
// (2, 0) and (0, 2), which land at (-1, -1), (3, -1) and (-1, 3). The visible part has vUv from 0
// to 1.
const char* kBackdropVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.999, 1.0);
}
)";

// Blends from the bottom colour to the top one and adds a soft glow, at most 0.18, centred three
// quarters of the way up.
const char* kBackdropFragment = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, vUv.y);
    vec2 d = vUv - vec2(0.5, 0.75);
    float glow = exp(-dot(d, d) * 6.0) * 0.18;
    fragColor = vec4(mix(uBottom, uTop, t) + glow, 1.0);
}
)";

// Corners run from -1 to 1 and are halved, so the size in the centre's fourth component is the
// full width. Spreading along the camera's right and up axes keeps the quad facing the picture
// plane.
const char* kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCentre.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * aCentre.w);
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Rounds the quad into a soft dot: full alpha out to half the radius, half at 0.75, none at the
// edge. The quad's corners lie beyond radius 1 and are discarded. The middle is brightened by up
// to 0.3.
const char* kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.5, 1.0, r));
    if (a <= 0.004) discard;
    vec3 c = min(vColor.rgb + (1.0 - smoothstep(0.0, 0.5, r)) * 0.3, vec3(1.0));
    fragColor = vec4(c, a);
}
)";

// Per instance: the model matrix, the colour, and the emission with the finish in its alpha.
struct Instance {
    // Column by column, as both glm and the shader's matrix read it.
    float model[16];
    float color[4];
    float emission[4];
};
// Sixteen, four and four floats make 96 bytes. The buffer is filled with raw copies and read at
// fixed offsets, so padding would shift what the shader sees.
static_assert(sizeof(Instance) == 96);

// Plain names that can be copied freely; the renderer's Impl deletes them.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// One mesh gathered for the current call. The model matrix includes the view's size; the radius is
// in world units, and depth is the distance in front of the camera, negative behind it.
struct Item {
    MeshKey key;
    Mat4 model;
    Color color;
    Color emission;
    float finish;
    Vec3 centre;
    float radius;
    float depth;
    bool shadows;
};

// A point p is on the inner side when dot(n, p) + d is not negative.
struct Plane {
    Vec3 n;
    float d;
};

std::array<Plane, 6> FrustumPlanes(const Mat4& m) {
    // Rows of the combined matrix, added and subtracted, bound the clip volume.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // Clip space keeps -w <= x <= w. The left bound, x + w >= 0, is row 3 plus row 0 applied to
    // the point, and the other five follow in the same way.
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> out;
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length turns the result into a distance in world units, which
        // can then be compared with a radius.
        float len = glm::length(Vec3(p[i]));
        out[i] = {Vec3(p[i]) / len, p[i].w / len};
    }
    return out;
}

// Below this radius on screen, in pixels, a coarse outline (12 or 14 sides) strays at most
// about a quarter of a pixel from the circle.
constexpr float kCoarseBelowPixels = 8.f;

// Rejects a sphere that lies wholly outside one plane. One near a corner can pass while out of
// view, which costs a draw but loses nothing visible.
bool SphereVisible(const std::array<Plane, 6>& planes, Vec3 c, float r) {
    for (const Plane& p : planes)
        if (glm::dot(p.n, c) + p.d < -r) return false;
    return true;
}

// Sets a value on the program in use, so glUseProgram must come first. GL ignores a name the
// program does not have.
void SetUniform(GLuint prog, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(prog, name), 1, GL_FALSE, &m[0][0]);
}
void SetUniform(GLuint prog, const char* name, Vec3 v) {
    glUniform3f(glGetUniformLocation(prog, name), v.x, v.y, v.z);
}
void SetUniform(GLuint prog, const char* name, float v) {
    glUniform1f(glGetUniformLocation(prog, name), v);
}
Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
// Uses the mesh shader's gamma of 2.2, so light and surface colours multiply in the same linear
// space.
Vec3 Linear(const Color& c) {
    return glm::pow(Rgb(c), Vec3(2.2f));
}

}  // namespace

// Holds the GL objects and the lists reused between calls. Capacities are in bytes and record the
// storage the buffers have, which may be more than the current data fills.
struct Renderer::Impl {
    bool gles = false;
    GLuint meshProgram = 0, shadowProgram = 0, backdropProgram = 0, billboardProgram = 0;
    // A map keeps its elements in place as it grows, so the reference Mesh returns stays good when
    // further meshes are added.
    std::map<MeshKey, GpuMesh> meshes;
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    GLuint emptyVao = 0;
    GLuint billboardVao = 0, billboardQuad = 0, billboardBuffer = 0;
    size_t billboardCapacity = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;

    std::vector<Item> items;
    // These point into items and are valid until items is next changed.
    std::vector<const Item*> opaque, transparent, casters;
    std::vector<Instance> instances;

    // Also runs after a failed Create, when some names are still 0; GL ignores those. The context
    // must be current.
    ~Impl() {
        for (auto& [k, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        GLuint buffers[] = {instanceBuffer, billboardQuad, billboardBuffer};
        glDeleteBuffers(3, buffers);
        GLuint vaos[] = {emptyVao, billboardVao};
        glDeleteVertexArrays(2, vaos);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
        for (GLuint p : {meshProgram, shadowProgram, backdropProgram, billboardProgram})
            if (p) glDeleteProgram(p);
    }

    // Returns the GPU copy of a unit mesh, building it the first time a key is asked for. It may
    // leave another array buffer bound, so callers bind their own afterwards.
    GpuMesh& Mesh(MeshKey key) {
        auto it = meshes.find(key);
        if (it != meshes.end()) return it->second;
        MeshData data = BuildMesh(key);
        GpuMesh m;
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.ibo);
        // The vertex array records this binding, so it must be made while m.vao is bound and not
        // undone before the array is unbound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        for (GLuint loc = 2; loc <= 7; ++loc) {
            glEnableVertexAttribArray(loc);
            // A divisor of 1 steps these once per instance. Their pointers are set in DrawRuns,
            // because the offset differs from run to run.
            glVertexAttribDivisor(loc, 1);
        }
        glBindVertexArray(0);
        return meshes.emplace(key, m).first->second;
    }

    // Keeps the map until another size is asked for. It leaves the shadow framebuffer bound when
    // it makes one.
    void EnsureShadowMap(int size) {
        if (shadowTexture && shadowSize == size) return;
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
        shadowSize = size;
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Needed for the shader's sampler2DShadow: a lookup returns the result of comparing
        // depths, 1 where the point is no farther from the sun than what the map holds.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture,
                               0);
        GLenum none = GL_NONE;
        // There is no colour attachment, so drawing and reading colour are switched off for this
        // framebuffer.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }

    // Writes the instances of `list` after those already written; returns the first index.
    size_t Append(const std::vector<const Item*>& list) {
        size_t first = instances.size();
        for (const Item* it : list) {
            Instance in;
            std::memcpy(in.model, &it->model[0][0], sizeof(in.model));
            const Color& c = it->color;
            const Color& e = it->emission;
            // The emission's alpha is not sent; its place carries the finish.
            float col[4] = {c.r, c.g, c.b, c.a}, em[4] = {e.r, e.g, e.b, it->finish};
            std::memcpy(in.color, col, sizeof(col));
            std::memcpy(in.emission, em, sizeof(em));
            instances.push_back(in);
        }
        return first;
    }

    // Must run after the last Append and before the first DrawRuns.
    void Upload() {
        if (!instanceBuffer) glGenBuffers(1, &instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        size_t bytes = instances.size() * sizeof(Instance);
        if (bytes > instanceCapacity) {
            // At least doubles, so a slowly growing scene does not reallocate every frame: from
            // 96,000 bytes, a need for 100,000 gives 192,000.
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                         GL_STREAM_DRAW);
        }
        if (bytes)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    }

    // Draws runs of one mesh in `list`, whose instances start at `first`.
    void DrawRuns(const std::vector<const Item*>& list, size_t first, RenderStats& stats) {
        size_t i = 0;
        while (i < list.size()) {
            // The run ends at the first different key. An unsorted list still draws correctly,
            // with more calls.
            size_t j = i + 1;
            while (j < list.size() && list[j]->key == list[i]->key) ++j;
            GpuMesh& mesh = Mesh(list[i]->key);
            glBindVertexArray(mesh.vao);
            // Bound after Mesh, which may have bound a vertex buffer; each attribute pointer below
            // records the buffer bound at that moment.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            // GL 3.3 and GLES 3.0 cannot start a draw at a given instance, so the pointers are
            // moved instead. With first 5 and i 3 the run starts at instance 8, byte 768.
            size_t base = (first + i) * sizeof(Instance);
            for (GLuint k = 0; k < 4; ++k)
                glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(base + k * 16));
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + offsetof(Instance, color)));
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + offsetof(Instance, emission)));
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(j - i));
            ++stats.drawCalls;
            stats.instances += static_cast<int>(j - i);
            stats.triangles += static_cast<long>(mesh.indexCount / 3) * static_cast<long>(j - i);
            i = j;
        }
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the unique_ptr has to be able to destroy it.
Renderer::~Renderer() = default;

// Leaves the context's programs and fixed buffers ready for DrawScene. When a program fails, the
// half-filled renderer is dropped and its destructor releases what was made.
std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    Impl& m = *r->impl_;
    m.gles = CurrentContextIsGles();
    m.meshProgram = CompileProgram("mesh", m.gles, kMeshVertex, kMeshFragment, error);
    m.shadowProgram = CompileProgram("shadow", m.gles, kShadowVertex, kShadowFragment, error);
    m.backdropProgram =
        CompileProgram("backdrop", m.gles, kBackdropVertex, kBackdropFragment, error);
    m.billboardProgram =
        CompileProgram("billboard", m.gles, kBillboardVertex, kBillboardFragment, error);
    if (!m.meshProgram || !m.shadowProgram || !m.backdropProgram || !m.billboardProgram)
        return nullptr;
    // The core profile refuses to draw without a vertex array, even for the backdrop, which reads
    // no attributes.
    glGenVertexArrays(1, &m.emptyVao);

    glGenVertexArrays(1, &m.billboardVao);
    glBindVertexArray(m.billboardVao);
    // Two triangles over corners from -1 to 1, the range the billboard shaders expect.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &m.billboardQuad);
    glBindBuffer(GL_ARRAY_BUFFER, m.billboardQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &m.billboardBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.billboardBuffer);
    for (GLuint loc : {1u, 2u}) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
        // Eight floats per billboard: position and size, then colour from byte 16. The pointers
        // refer to the buffer by name, so they still hold when its storage is later reallocated.
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(loc == 1 ? 0 : 4 * sizeof(float)));
    }
    glBindVertexArray(0);
    return r;
}

void Renderer::DrawScene(const Scene& scene, Camera& camera, unsigned framebuffer, int width,
                         int height, bool backdrop, const std::vector<Billboard>& billboards) {
    Impl& m = *impl_;
    RenderStats stats;
    const auto start = std::chrono::steady_clock::now();
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Set before Projection is asked for, since the aspect is one of the lens fields that make the
    // camera rebuild it. The values stay on the camera after the call.
    camera.aspect = static_cast<float>(width) / static_cast<float>(height);
    camera.pixelSize = {static_cast<float>(width), static_cast<float>(height)};
    const Mat4 view = camera.View();
    const Mat4 viewProj = camera.Projection() * view;
    const Vec3 eye = camera.ViewPosition();
    const auto planes = FrustumPlanes(viewProj);

    // Gather what can be seen or can throw a shadow into view.
    m.items.clear();
    const auto mask = static_cast<unsigned>(camera.cullingMask);
    // Pixels one unit covers one unit in front of the camera, across the frame's height.
    const float pixelsPerUnit =
        0.5f * static_cast<float>(height) / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (MeshView* mv : scene.FindAll<MeshView>()) {
        // A fully see-through mesh is dropped here and so throws no shadow either.
        if (!mv->IsActiveAndEnabled() || mv->color.a <= 0.f) continue;
        // The mask is unsigned because -1 then has all 32 bits set, and the layer is folded into 0
        // to 31 to keep the shift in range.
        if (!(mask & (1u << (mv->Object().layer & 31)))) continue;
        const Mat4& world = mv->GetTransform().LocalToWorld();
        Item it;
        it.key = KeyOf(*mv);
        // The size is applied first, in the object's own space, and then the object's transform.
        it.model = world * glm::scale(Mat4(1.f), mv->size);
        it.color = mv->color;
        it.emission = mv->emission;
        it.finish = mv->finish == MeshFinish::Wood ? 1.f : 0.f;
        it.centre = Vec3(world[3]);
        // Takes the largest of the three axis scales, so an object scaled by (1, 2, 1) doubles the
        // radius.
        float s = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])),
                            glm::length(Vec3(world[2]))});
        it.radius = BoundingRadius(mv->size) * s;
        // In view space the camera looks down -z, so the sign is turned to make distances in front
        // positive.
        it.depth = -(view * Vec4(it.centre, 1.f)).z;
        // Far off, a curved shape a few pixels across looks the same with half its facets.
        if (!it.key.coarse && HasCoarseFacets(it.key.shape) && it.depth > 0.f &&
            it.radius * pixelsPerUnit < kCoarseBelowPixels * it.depth)
            it.key.coarse = true;
        it.shadows = mv->castShadows;
        // The facet count is settled before this point because it is part of the key the lists are
        // sorted by.
        m.items.push_back(it);
    }
    m.opaque.clear();
    m.transparent.clear();
    m.casters.clear();
    // A second pass, since pointers taken while items was still growing could be left dangling.
    for (const Item& it : m.items) {
        // Comes before the visibility test: something outside the picture can still throw its
        // shadow into it. See-through meshes cast none.
        if (it.shadows && sun.shadows && it.color.a >= 1.f) m.casters.push_back(&it);
        if (!SphereVisible(planes, it.centre, it.radius)) {
            ++stats.culled;
            continue;
        }
        (it.color.a < 1.f ? m.transparent : m.opaque).push_back(&it);
    }
    auto byKey = [](const Item* a, const Item* b) { return a->key < b->key; };
    // Equal keys end up side by side, which lets DrawRuns join them into one call; the stable sort
    // keeps the gathered order among equals. Sorting has to precede Append, as instances are
    // written in list order.
    std::stable_sort(m.opaque.begin(), m.opaque.end(), byKey);
    std::stable_sort(m.casters.begin(), m.casters.end(), byKey);
    std::stable_sort(m.transparent.begin(), m.transparent.end(),
                     [](const Item* a, const Item* b) { return a->depth > b->depth; });

    // The shadow map covers the casters, seen along the sun.
    Vec3 toSun = glm::normalize(sun.towardSun);
    // A view direction parallel to its up vector has no sideways axis, so within about 8 degrees
    // of the vertical z takes over as up.
    Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lightView = glm::lookAt(toSun, Vec3(0.f), up);
    Mat4 lightViewProj(1.f);
    // With no casters the light matrix stays the identity and the shader is told to skip the
    // lookup.
    bool shadowOn = !m.casters.empty();
    if (shadowOn) {
        // Starts inside out, so the first caster sets both corners.
        Vec3 lo(1e9f), hi(-1e9f);
        const glm::mat3 lightTurn(lightView);
        for (const Item* it : m.casters) {
            Vec3 c = Vec3(lightView * Vec4(it->centre, 1.f));
            // Across the light, the spheres of the stands' long low steps would widen the map by
            // a fifth; every shape but the ring fits its unit cube, whose corners bound it more
            // tightly. Along the light the sphere stays: the depth range must reach past
            // the casters to the floor they shade.
            Vec3 half(it->radius);
            if (it->key.shape != MeshShape::Torus) {
                // The sum of the absolute columns, halved, is the reach of the turned unit cube. A
                // step of 4 by 0.2 by 1 square to the light reaches 0.1 in height, where its
                // sphere would claim 2.06.
                glm::mat3 t = lightTurn * glm::mat3(it->model);
                Vec3 box = 0.5f * (glm::abs(t[0]) + glm::abs(t[1]) + glm::abs(t[2]));
                half.x = std::min(half.x, box.x);
                half.y = std::min(half.y, box.y);
            }
            lo = glm::min(lo, c - half);
            hi = glm::max(hi, c + half);
        }
        // Snapped to whole texels so still objects keep still shadow edges as others move.
        float texel = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(shadowMapSize);
        // Also guards the divisions. With an extent of 20.48 and 2048 texels a texel is 0.01, and
        // a left edge at 3.127 moves to 3.12. Both sides then span the same length, so the map is
        // square.
        if (texel > 0.f) {
            lo.x = std::floor(lo.x / texel) * texel;
            lo.y = std::floor(lo.y / texel) * texel;
            hi.x = lo.x + texel * static_cast<float>(shadowMapSize);
            hi.y = lo.y + texel * static_cast<float>(shadowMapSize);
        }
        // Light space looks down -z, so the nearest caster has the highest z. A range from -6 to 4
        // gives planes at -5 and 7, one unit of room at either end; an orthographic view may start
        // behind its eye.
        lightViewProj = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 1.f, -lo.z + 1.f) * lightView;
    }

    m.instances.clear();
    // One buffer serves the three lists: 5 opaque, 2 transparent and 4 casting items start at 0, 5
    // and 7. An opaque caster is written twice, once for each pass.
    size_t opaqueFirst = m.Append(m.opaque);
    size_t transparentFirst = m.Append(m.transparent);
    size_t casterFirst = m.Append(m.casters);
    // Covers gathering, sorting and writing the instances, but not the upload or the draw calls.
    stats.prepareMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    m.Upload();

    // Sets the state the passes rely on, whatever was drawn before. The write masks must be open
    // before the clears below, because glClear obeys them.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    if (shadowOn) {
        m.EnsureShadowMap(shadowMapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
        glViewport(0, 0, shadowMapSize, shadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the sun, more on slopes, so that lit surfaces do not
        // shade themselves in stripes.
        glPolygonOffset(1.5f, 3.f);
        // The light's view is an ordinary GL one, so outsides keep their counter-clockwise winding
        // here, unlike in the camera's pass.
        glFrontFace(GL_CCW);
        glUseProgram(m.shadowProgram);
        SetUniform(m.shadowProgram, "uLightViewProj", lightViewProj);
        m.DrawRuns(m.casters, casterFirst, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Our cameras see +x to the right while looking down +z, a mirror of GL's view: the
    // outside of a mesh turns clockwise on screen.
    glFrontFace(GL_CW);
    // Alpha starts at 0, so without a backdrop the untouched parts of a texture stay see-through.
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (backdrop) {
        // The backdrop neither tests nor writes depth, so the meshes that follow cover it. Culling
        // is off because its triangle runs counter-clockwise, which counts as a back face here.
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(m.backdropProgram);
        SetUniform(m.backdropProgram, "uTop", Vec3(0.16f, 0.36f, 0.78f));
        SetUniform(m.backdropProgram, "uBottom", Vec3(0.55f, 0.78f, 0.98f));
        glBindVertexArray(m.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        stats.triangles += 1;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }

    glUseProgram(m.meshProgram);
    SetUniform(m.meshProgram, "uViewProj", viewProj);
    SetUniform(m.meshProgram, "uLightViewProj", lightViewProj);
    SetUniform(m.meshProgram, "uTowardSun", toSun);
    // Intensity is applied after the conversion to linear, so doubling it doubles the light.
    SetUniform(m.meshProgram, "uSunColor", Linear(sun.color) * sun.intensity);
    SetUniform(m.meshProgram, "uSky", Linear(sun.sky) * sun.ambient);
    SetUniform(m.meshProgram, "uGround", Linear(sun.ground) * sun.ambient);
    SetUniform(m.meshProgram, "uEye", eye);
    SetUniform(m.meshProgram, "uShadowOn", shadowOn ? 1.f : 0.f);
    SetUniform(m.meshProgram, "uShadowTexel", 1.f / static_cast<float>(shadowMapSize));
    glActiveTexture(GL_TEXTURE0);
    // Goes to texture unit 0, the one made active above and named to the sampler below.
    glBindTexture(GL_TEXTURE_2D, shadowOn ? m.shadowTexture : 0);
    glUniform1i(glGetUniformLocation(m.meshProgram, "uShadowMap"), 0);
    if (shadowOn || !m.opaque.empty()) m.DrawRuns(m.opaque, opaqueFirst, stats);

    if (!m.transparent.empty()) {
        glEnable(GL_BLEND);
        // Colour blends as usual while alpha builds up as coverage: two layers of 0.5 over an
        // empty texture give 0.5 and then 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so opaque meshes hide what is behind them, but not written, so
        // one see-through mesh does not cut out another.
        glDepthMask(GL_FALSE);
        // One at a time, far to near, so overlapping see-through meshes blend in order.
        for (size_t i = 0; i < m.transparent.size(); ++i) {
            std::vector<const Item*> one{m.transparent[i]};
            // The list was appended in this same order, so item i has instance transparentFirst +
            // i.
            m.DrawRuns(one, transparentFirst + i, stats);
        }
        glDepthMask(GL_TRUE);
    }

    if (!billboards.empty()) {
        std::vector<float> data;
        data.reserve(billboards.size() * 8);
        for (const Billboard& b : billboards) {
            // Dropped billboards leave no gap, so the count is taken from the data and not from
            // the list.
            if (b.color.a <= 0.f || b.size <= 0.f) continue;
            data.insert(data.end(), {b.position.x, b.position.y, b.position.z, b.size, b.color.r,
                                     b.color.g, b.color.b, b.color.a});
        }
        size_t count = data.size() / 8;
        if (count) {
            glBindBuffer(GL_ARRAY_BUFFER, m.billboardBuffer);
            size_t bytes = data.size() * sizeof(float);
            if (bytes > m.billboardCapacity) {
                m.billboardCapacity = std::max(bytes, m.billboardCapacity * 2);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.billboardCapacity), nullptr,
                             GL_STREAM_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            // Billboards are not sorted. With depth writes off they do not cut holes in each
            // other, while opaque meshes in front still hide them.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glUseProgram(m.billboardProgram);
            SetUniform(m.billboardProgram, "uViewProj", viewProj);
            const Mat4 inv = glm::inverse(view);
            // The columns of the inverse view are the camera's axes in world space, so these two
            // point right and up in the picture.
            SetUniform(m.billboardProgram, "uRight", Vec3(inv[0]));
            SetUniform(m.billboardProgram, "uUp", Vec3(inv[1]));
            glBindVertexArray(m.billboardVao);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
            ++stats.drawCalls;
            stats.billboards += static_cast<int>(count);
            stats.triangles += 2 * static_cast<long>(count);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
        }
    }

    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Back to GL's default winding for whatever draws next; the mirrored setting suits the
    // camera's view alone.
    glFrontFace(GL_CCW);
    // Added to the totals, not assigned, because one frame may draw several cameras.
    stats_.Add(stats);
}

}  // namespace hr::platform
