#pragma once
// A view of the scene: perspective (vertical field of view) or orthographic, drawn into the
// screen or into a render texture, in order of depth. The maths helpers work headless too.
// Screen points are pixels of the camera's target with the origin at the bottom left.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ray.h"

namespace tv {

class RenderTexture;

enum class CameraClearFlags {
    Skybox = 0,      ///< the scene's gradient sky behind everything
    SolidColor = 1,  ///< backgroundColor
    Depth = 2,       ///< keeps the colour of cameras drawn before
    Nothing = 3,
};

class Camera : public Component {
public:
    float fieldOfView = 60;        ///< vertical, degrees
    float nearClipPlane = 0.3f;    ///< metres
    float farClipPlane = 1000;     ///< metres
    float depth = 0;               ///< cameras with lower depth draw first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};  ///< RGBA, for SolidColor
    bool orthographic = false;     ///< orthographic cameras draw without fog (minimaps)
    float orthographicSize = 5;    ///< half the view height in metres, when orthographic
    glm::vec4 rect{0, 0, 1, 1};    ///< viewport as fractions of the target: x, y, width, height
    int cullingMask = -1;          ///< bit per layer drawn
    /// Draw into this texture instead of the screen (null: the screen). In scene files a name,
    /// or {"name": "Minimap", "width": 256, "height": 256}.
    std::shared_ptr<RenderTexture> targetTexture;

    /// The first enabled camera on an active object tagged "MainCamera", in scene order; null
    /// when there is none.
    static Camera* main();
    /// Every enabled camera on an active object: render-texture cameras first, then by depth.
    static std::vector<Camera*> allCameras();

    /// Size of the target (texture or screen) in pixels.
    int targetWidth() const;
    int targetHeight() const;
    /// Size of the viewport in pixels.
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;  ///< viewport width over height

    glm::mat4 worldToCameraMatrix() const;  ///< view: lookAtLH from the camera's pose
    glm::mat4 projectionMatrix() const;     ///< perspectiveLH_NO or orthoLH_NO
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    /// The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const glm::vec2& screenPixels) const;
    /// x, y: screen pixels; z: distance in metres in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// A screen point (x, y in pixels) at z metres in front of the camera, in world space.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 viewportOrigin() const;
};

}  // namespace tv
