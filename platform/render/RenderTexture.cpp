/*
 * Keeps named off-screen targets, each a colour texture and a depth buffer behind one frame
 * buffer. Get and Find share them through one map, while the OpenGL objects appear only when
 * BindForDrawing first runs with a context. Each target remembers the context generation its
 * objects were made in; textureId, Release and BindForDrawing compare it with the current one, so
 * ids from a lost context are neither used nor deleted. Generation 0 stands for no objects, or no
 * context.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <map>

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/GpuContext.h"

namespace tv {
namespace {
std::map<std::string, std::shared_ptr<RenderTexture>>& Named() {
    static std::map<std::string, std::shared_ptr<RenderTexture>> textures;
    return textures;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Get(const std::string& name, int width, int height) {
    auto& named = Named();
    auto it = named.find(name);
    // An existing texture comes back at its own size; the width and height asked for count only
    // when it is made.
    if (it != named.end()) return it->second;
    auto t = std::make_shared<RenderTexture>(name, width, height);
    named.emplace(name, t);
    return t;
}

std::shared_ptr<RenderTexture> RenderTexture::Find(const std::string& name) {
    auto it = Named().find(name);
    return it == Named().end() ? nullptr : it->second;
}

RenderTexture::RenderTexture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)) {}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size returns early, which keeps the picture and spares making the objects
    // again.
    if (width == width_ && height == height_) return;
    Release();
    width_ = width;
    height_ = height;
    // A size the driver refused says nothing about the new one, so the next draw may try again.
    failed_ = false;
}

std::uint32_t RenderTexture::textureId() const {
    return generation_ != 0 && generation_ == GpuContext::generation() ? color_ : 0;
}

void RenderTexture::Release() {
    // Objects of a context that is gone went with it; only current ones are deleted.
    if (generation_ != 0 && generation_ == GpuContext::generation()) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    // Zeroed ids and generation make a second Release do nothing.
    framebuffer_ = color_ = depth_ = 0;
    generation_ = 0;
}

std::vector<unsigned char> RenderTexture::ReadPixels() const {
    if (textureId() == 0) return {};
    std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height_));
    GLint previous = 0;
    // Remembers the bound frame buffer so that reading pixels in the middle of a frame does not
    // redirect later drawing.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height_; ++y) {
        // OpenGL delivers the bottom row first: at a height of 4, output row 0 is copied from row
        // 3.
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height_ - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    return flipped;
}

bool RenderTexture::BindForDrawing() {
    // After a refusal failed_ stays set until SetSize changes the size, so the error is not logged
    // again on each frame.
    if (GpuContext::generation() == 0 || failed_) return false;
    if (generation_ != GpuContext::generation()) {
        // Ids from an earlier context are forgotten, not deleted, because the same numbers may
        // name other objects in the current one.
        framebuffer_ = color_ = depth_ = 0;
        // Set before anything is made, so that Release deletes the objects if the status check
        // below fails.
        generation_ = GpuContext::generation();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps; as there are none, the texture would be
        // incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            failed_ = true;
            Log::Error("render texture \"" + name_ + "\" (" + std::to_string(width_) + " x " +
                       std::to_string(height_) + ") cannot be drawn into: frame buffer status " +
                       std::to_string(status));
            return false;
        }
        return true;
    }
    // Only binds: the caller sets the viewport to this size and clears the target.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

}  // namespace tv
