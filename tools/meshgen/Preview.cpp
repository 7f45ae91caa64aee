/*
 * Renders meshes on the CPU into a float image and writes it as a PNG. For each view a Camera
 * gives the screen axes, ScreenExtent measures the mesh along them, a Viewport places it in the
 * picture, and DrawMesh fills its triangles against the depth buffer. Both sheets are drawn at
 * twice their final size, and Save averages that down at the end, so pixel sizes in the layout
 * code are doubled ones. Depth is cleared before each mesh is drawn; colours stay.
 */
#include "Preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

namespace tv::meshgen {
namespace {

struct Image {
    int width, height;
    std::vector<glm::vec3> pixels;
    std::vector<float> depth;
    Image(int w, int h, glm::vec3 fill)
        : width(w), height(h), pixels(std::size_t(w) * h, fill), depth(std::size_t(w) * h, std::numeric_limits<float>::max()) {}
    // No bounds check: Fill clips to the image, but DrawMesh clips only to its viewport, so a
    // viewport must lie wholly inside the image.
    glm::vec3& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
};

// An orthographic camera looking along `forward` (left-handed: right = up x forward).
struct Camera {
    glm::vec3 forward, right, up;
    explicit Camera(glm::vec3 f) : forward(glm::normalize(f)) {
        // A vertical `forward` would make this cross product zero and the axes undefined. For
        // kFront, (0, 0, -1), right comes out as (-1, 0, 0), so the mesh's +x appears on the left
        // of the picture.
        right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
        up = glm::cross(forward, right);
    }
    // The z result is the distance along the view direction, so a smaller value is nearer, which
    // is what the depth test in DrawMesh relies on.
    glm::vec3 project(glm::vec3 p) const { return {glm::dot(p, right), glm::dot(p, up), glm::dot(p, forward)}; }
};

// Screen space: x right, y up, in metres; `origin` and `scale` map it onto pixels of the view rectangle.
struct Viewport {
    int x0, y0, width, height;
    glm::vec2 centre;  // screen point at the middle of the rectangle
    float scale;       // pixels per metre
};

void DrawMesh(Image& image, const MeshData& mesh, const Camera& camera, const Viewport& view) {
    // Sun over the viewer's left shoulder, so front faces are lit and facets read.
    const glm::vec3 sun = glm::normalize(0.45f * camera.right - 0.75f * camera.up + 0.5f * camera.forward);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const MeshVertex* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                                  &mesh.vertices[mesh.indices[t + 2]]};
        glm::vec3 s[3];
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 p = camera.project(v[i]->position);
            // The view's centre point lands in the middle of the rectangle. y is subtracted
            // because rows count downwards; z stays in metres for the depth test.
            s[i] = {float(view.x0) + float(view.width) * 0.5f + (p.x - view.centre.x) * view.scale,
                    float(view.y0) + float(view.height) * 0.5f - (p.y - view.centre.y) * view.scale, p.z};
        }
        // Counter-clockwise on screen (y up) faces the camera; pixel rows run down, so the sign flips.
        const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
        // Twice the signed area. Edge-on triangles cover nothing and would make the division by
        // `area` below blow up.
        if (std::abs(area) < 1e-9f) continue;
        const bool front = area < 0.0f;
        glm::vec3 color;
        if (front) {
            const glm::vec3 base = glm::vec3(v[0]->color.x, v[0]->color.y, v[0]->color.z) / 255.0f;
            // Brightness runs from 0.42 facing away from the sun to 0.42 + 0.68 = 1.1 facing it;
            // Save clamps whatever exceeds 1. The first vertex speaks for the whole triangle
            // because shading is flat.
            const float light = 0.42f + 0.68f * std::max(0.0f, glm::dot(v[0]->normal, -sun));
            color = base * light;
        } else {
            color = {1.0f, 0.0f, 1.0f};
        }
        // Clipping the bounding box to the viewport keeps a mesh out of its neighbours' cells. A
        // triangle entirely outside gets a minimum above its maximum, and the loops do not run.
        const int minX = std::max(view.x0, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
        const int maxX = std::min(view.x0 + view.width - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
        const int minY = std::max(view.y0, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
        const int maxY = std::min(view.y0 + view.height - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                float w[3];
                for (int i = 0; i < 3; ++i) {
                    const glm::vec3& a = s[(i + 1) % 3];
                    const glm::vec3& b = s[(i + 2) % 3];
                    // Weight of corner i, from the edge opposite it. Dividing by the signed area
                    // makes inside weights positive for either winding, so back faces are filled
                    // too and can show up magenta.
                    w[i] = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / area;
                }
                if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
                // Plain linear interpolation is exact here because the projection is orthographic;
                // a perspective camera would need a correction.
                const float z = w[0] * s[0].z + w[1] * s[1].z + w[2] * s[2].z;
                float& depth = image.depth[std::size_t(y) * image.width + x];
                if (z >= depth) continue;
                depth = z;
                image.at(x, y) = color;
            }
    }
}

void Fill(Image& image, int x0, int y0, int w, int h, glm::vec3 color) {
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) image.at(x, y) = color;
}

void Text(Image& image, int x, int y, const std::string& text, int size, glm::vec3 color) {
    static char buffer[60000];
    const int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
        // Each vertex is 16 bytes, so a quad spans 16 floats, and index 8 starts the third vertex,
        // the corner opposite the first. Width and height below come from those two corners.
        const float* quad = v + q * 16;  // four vertices of x, y, z, rgba
        const int qx = int(quad[0]), qy = int(quad[1]);
        const int qw = int(quad[8] - quad[0]), qh = int(quad[9] - quad[1]);
        Fill(image, x + qx * size, y + qy * size, qw * size, qh * size, color);
    }
}

void ClearDepth(Image& image) { std::fill(image.depth.begin(), image.depth.end(), std::numeric_limits<float>::max()); }

// Averages blocks of `factor` x `factor` pixels: cheap anti-aliasing for the facets' edges.
void Save(const Image& image, int factor, const std::string& path) {
    // Whole division: leftover rows or columns that do not fill a block are dropped.
    const int w = image.width / factor, h = image.height / factor;
    std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            glm::vec3 sum(0.0f);
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    sum += image.pixels[std::size_t(y * factor + dy) * image.width + x * factor + dx];
            // The added 0.5 rounds to nearest when the cast truncates; full white becomes 255.5
            // and still fits a byte as 255.
            const glm::vec3 c = glm::clamp(sum / float(factor * factor), 0.0f, 1.0f) * 255.0f + 0.5f;
            for (int i = 0; i < 3; ++i) rgb[(std::size_t(y) * w + x) * 3 + i] = static_cast<unsigned char>(c[i]);
        }
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3))
        throw std::runtime_error("cannot write picture " + path);
}

// Returns the size on screen and writes the middle to `centre`. The size never falls below 1 mm,
// so callers can divide by it even for a flat mesh. With no vertices the centre is 0 and the size
// is that minimum.
glm::vec2 ScreenExtent(const MeshData& mesh, const Camera& camera, glm::vec2& centre) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const MeshVertex& v : mesh.vertices) {
        const glm::vec3 p = camera.project(v.position);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    centre = (lo + hi) * 0.5f;
    return glm::max(hi - lo, glm::vec2(1e-3f));
}

// Cameras look from the mesh's front (+z side) back towards it.
const Camera kFront(glm::vec3(0, 0, -1));
const Camera kThreeQuarter(glm::vec3(-0.6f, -0.4f, -0.7f));
// Seen from +x, which puts the mesh's front (+z) on the right of the picture.
const Camera kSide(glm::vec3(-1, 0, 0));

std::string Label(const NamedMesh& m) {
    char line[160];
    const glm::vec3 size = m.mesh.boundsMax - m.mesh.boundsMin;
    // A long name is cut off at the buffer's 159 characters instead of overrunning it.
    std::snprintf(line, sizeof line, "%s  %zu tris  %.2f x %.2f x %.2f m", m.name.c_str(), m.mesh.indices.size() / 3,
                  size.x, size.y, size.z);
    return line;
}

}  // namespace

void WriteContactSheet(const std::string& pngPath, const std::vector<NamedMesh>& meshes, int columns) {
    constexpr int k = 2;  // supersampling
    const int view = 240 * k, label = 22 * k, pad = 6 * k;
    const int cellW = 2 * view + pad, cellH = view + label + pad;
    // Rounds up so a part-filled last row gets space: 9 meshes in 4 columns give (9 + 3) / 4 = 3
    // rows. `columns` must be above zero.
    const int rows = (int(meshes.size()) + columns - 1) / columns;
    Image image(columns * cellW + pad, rows * cellH + pad, glm::vec3(0.16f, 0.17f, 0.2f));
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const int cx = pad + int(i % columns) * cellW, cy = pad + int(i / columns) * cellH;
        int slot = 0;
        for (const Camera* camera : {&kFront, &kThreeQuarter}) {
            Viewport v{cx + slot * view, cy + label, view - pad, view - pad, {}, 0};
            Fill(image, v.x0, v.y0, v.width, v.height, glm::vec3(0.62f, 0.68f, 0.74f));
            const glm::vec2 extent = ScreenExtent(meshes[i].mesh, *camera, v.centre);
            // The tighter direction sets the scale, and 0.9 leaves a margin. A mesh 2 m wide and 1
            // m tall in a 468-pixel view gets 0.9 * 468 / 2 = 210.6 pixels per metre.
            v.scale = 0.9f * std::min(float(v.width) / extent.x, float(v.height) / extent.y);
            ClearDepth(image);
            DrawMesh(image, meshes[i].mesh, *camera, v);
            ++slot;
        }
        Text(image, cx, cy + 4 * k, Label(meshes[i]), k + 1, glm::vec3(0.95f));
    }
    Save(image, k, pngPath);
}

void WriteLineup(const std::string& pngPath, const std::vector<NamedMesh>& meshes) {
    constexpr int k = 2;
    const float metre = 220.0f * k;
    float tallest = 0.5f, widest = 0.5f;
    for (const NamedMesh& m : meshes) {
        tallest = std::max(tallest, m.mesh.boundsMax.y);
        // Depth counts as well as width, because the side view shows z across the same slot.
        widest = std::max({widest, m.mesh.boundsMax.x - m.mesh.boundsMin.x, m.mesh.boundsMax.z - m.mesh.boundsMin.z});
    }
    const int slotW = int((widest + 0.15f) * metre), viewH = int((tallest + 0.15f) * metre), label = 20 * k;
    Image image(int(meshes.size()) * slotW, 2 * (viewH + label), glm::vec3(0.62f, 0.68f, 0.74f));
    // Half-metre grid lines so heights can be read off the picture.
    for (int row = 0; row < 2; ++row) {
        // Pixel row of y = 0, kept 5 cm above the bottom edge of the view.
        const int ground = row * (viewH + label) + label + viewH - int(0.05f * metre);
        for (float h = 0; h <= tallest + 0.1f; h += 0.5f)
            Fill(image, 0, ground - int(h * metre), image.width, k, glm::vec3(0.45f, 0.5f, 0.56f));
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            const Camera& camera = row == 0 ? kFront : kSide;
            // Ground (y = 0) on the grid's bottom line; each figure centred in its slot.
            glm::vec2 centre;
            ScreenExtent(meshes[i].mesh, camera, centre);
            const int y0 = row * (viewH + label) + label;
            Viewport v{int(i) * slotW, y0, slotW, viewH, {centre.x, 0.0f}, metre};
            // Inverts DrawMesh's y mapping so that y = 0 falls on `ground`. With viewH = 880 the
            // ground is 858 rows down, giving (858 - 440) / 440 = 0.95 m.
            v.centre.y = (float(ground - y0) - float(viewH) * 0.5f) / metre;
            ClearDepth(image);
            DrawMesh(image, meshes[i].mesh, camera, v);
            if (row == 0) Text(image, int(i) * slotW + 4 * k, 4 * k, meshes[i].name, k + 1, glm::vec3(0.1f));
        }
    }
    Save(image, k, pngPath);
}

}  // namespace tv::meshgen
