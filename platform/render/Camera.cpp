/*
 * Turns a camera's fields and transform into view and projection matrices, and converts between
 * screen pixels and world points with them. Enabled cameras join a shared registry, which main()
 * searches and allCameras() sorts. The target texture or the screen, cut down by rect, sets the
 * pixel size that the aspect, the projection and the conversions share.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderTexture.h"
#include "platform/scenefile/Fields.h"

namespace tv {

/// Scene files name a render texture, optionally with its size.
template <>
struct FieldCodec<std::shared_ptr<RenderTexture>> {
    static Json Get(const std::shared_ptr<RenderTexture>& t, const RefContext&) {
        if (!t) return nullptr;
        return Json{{"name", t->name()}, {"width", t->width()}, {"height", t->height()}};
    }
    static void Set(std::shared_ptr<RenderTexture>& t, const Json& j, const RefContext&) {
        if (j.is_null()) {
            t = nullptr;
        } else if (j.is_string()) {
            t = RenderTexture::Get(j.get<std::string>());
        } else if (j.is_object() && j.contains("name") && j.at("name").is_string()) {
            // A side left out becomes 256, so a name with only "width": 512 gives 512 by 256.
            int w = 256, h = 256;
            for (auto [key, out] : {std::pair{"width", &w}, std::pair{"height", &h}}) {
                if (!j.contains(key)) continue;
                // The type is tested first, so a string or fraction ends in this FieldError and
                // not in the JSON library's own exception.
                if (!j.at(key).is_number_integer() || j.at(key).get<int>() < 1 || j.at(key).get<int>() > 4096) {
                    throw FieldError(std::string("\"") + key + "\" must be a whole number of pixels from 1 to 4096");
                }
                *out = j.at(key).get<int>();
            }
            t = RenderTexture::Get(j.at("name").get<std::string>(), w, h);
            // Makes the size given here hold, whatever size the texture returned by Get already
            // had.
            t->SetSize(w, h);
        } else {
            throw FieldError("expected a render texture name, {\"name\": …, \"width\": …, \"height\": …} or null, got " +
                             JsonKind(j));
        }
    }
};

namespace {

// Built on first use and kept in order of enabling. It holds handles, which can outlive their
// camera, so readers check each for null.
std::vector<Handle<Camera>>& Registry() {
    static std::vector<Handle<Camera>> list;
    return list;
}

}  // namespace

void Camera::OnEnable() { Registry().push_back(this); }

void Camera::OnDisable() {
    auto& list = Registry();
    // Also drops entries whose camera is already gone.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Handle<Camera>& h) { return h.get() == this || !h; }),
               list.end());
}

Camera* Camera::main() {
    Camera* best = nullptr;
    std::vector<int> bestOrder;
    for (const Handle<Camera>& h : Registry()) {
        Camera* c = h.get();
        if (!c || !c->isActiveAndEnabled() || !c->CompareTag("MainCamera")) continue;
        if (!best) {
            best = c;
            continue;
        }
        // Order keys are made only once a second candidate turns up, so a single main camera costs
        // none. Keys compare element by element, {0, 2} before {1}, and on a tie the camera
        // enabled earlier stays.
        if (bestOrder.empty()) bestOrder = SceneOrderKey(best->gameObject());
        std::vector<int> order = SceneOrderKey(c->gameObject());
        if (order < bestOrder) {
            best = c;
            bestOrder = std::move(order);
        }
    }
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const Handle<Camera>& h : Registry()) {
        if (Camera* c = h.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    }
    // Cameras with a target texture come first whatever their depth: one at depth 5 precedes a
    // screen camera at depth 0. Within each group depth rises, and the stable sort leaves ties in
    // registry order.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    return out;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width; }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height; }

// Never below one pixel, so aspect() and the divisions by this size cannot meet zero. A rect.z of
// 0.5 on a 1920 target gives 960, and 0 gives 1.
float Camera::pixelWidth() const { return std::max(1.0f, std::clamp(rect.z, 0.0f, 1.0f) * static_cast<float>(targetWidth())); }
float Camera::pixelHeight() const { return std::max(1.0f, std::clamp(rect.w, 0.0f, 1.0f) * static_cast<float>(targetHeight())); }
float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

glm::vec2 Camera::viewportOrigin() const {
    return {std::clamp(rect.x, 0.0f, 1.0f) * static_cast<float>(targetWidth()),
            std::clamp(rect.y, 0.0f, 1.0f) * static_cast<float>(targetHeight())};
}

glm::mat4 Camera::worldToCameraMatrix() const {
    glm::vec3 p = transform().position();
    glm::quat q = transform().rotation();
    // Left-handed, looking along the object's +z with +y up. Only position and rotation are used,
    // so the object's own scale does not stretch the view.
    return glm::lookAtLH(p, p + q * glm::vec3(0, 0, 1), q * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, as the projection divides by their difference; 0
    // and 0 become 0.0001 and 0.0011.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // This is half the view's height: size 5 at aspect 2 shows 10 units by 20.
        float h = std::max(orthographicSize, 1e-4f);
        float w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // Maps pixels in the viewport to -1..1: with origin 0 and width 800, x = 600 gives 0.5.
    glm::vec2 ndc = (screen - viewportOrigin()) / glm::vec2(pixelWidth(), pixelHeight()) * 2.0f - 1.0f;
    glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    // Depths -1 and 1 are the near and far planes in the NO projections used here, so the ray
    // starts on the near plane, not at the camera.
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 nearPoint = glm::vec3(a) / a.w, farPoint = glm::vec3(b) / b.w;
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // A point in the camera's plane has no projection; keep it finite.
    float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    glm::vec2 ndc = glm::vec2(clip) / w;
    glm::vec2 px = viewportOrigin() + (ndc * 0.5f + 0.5f) * glm::vec2(pixelWidth(), pixelHeight());
    // The third value is the distance along the camera's forward axis, negative behind it, and is
    // the depth ScreenToWorldPoint expects back.
    return {px, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec2 ndc = (glm::vec2(screen) - viewportOrigin()) / glm::vec2(pixelWidth(), pixelHeight()) * 2.0f - 1.0f;
    glm::mat4 proj = projectionMatrix();
    // The view-space point at depth z that projects to ndc.
    glm::vec3 view;
    if (orthographic) {
        view = {ndc.x / proj[0][0], ndc.y / proj[1][1], screen.z};
    } else {
        // Undoes the perspective divide, where w equals the view depth: ndc.x 0.5 at depth 10 with
        // a proj[0][0] of 1 gives x = 5. Depth 0 gives the camera's own position.
        view = {ndc.x * screen.z / proj[0][0], ndc.y * screen.z / proj[1][1], screen.z};
    }
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

TV_REGISTER_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("depth", &Camera::depth);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("rect", &Camera::rect);
    t.Field("cullingMask", &Camera::cullingMask);
    // Relies on the FieldCodec specialisation above, which has to be declared before its first
    // use.
    t.Field("targetTexture", &Camera::targetTexture);
}

}  // namespace tv
