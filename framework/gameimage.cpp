// A picture of the image bank: loading it (whole or cut into frames) and drawing it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/helpers.hpp"
#include "core/loaders.hpp"
#include "framework/banks.hpp"
#include "platform/graphics.hpp"

// With roundPosition the position is rounded half up (10.5 gives 11) and offSetX/offSetY are
// ignored; without it the offsets are added and the position is left as it is.
void GameImage::Draw2(float x, float y, float rotation, float scaleX, float scaleY, int frame,
                      bool roundPosition) {
    if (!image || frame < 0 || frame >= image->Frames()) return;
    if (roundPosition) {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    } else {
        x += static_cast<float>(offSetX);
        y += static_cast<float>(offSetY);
    }
    platform::DrawImage(image, x, y, rotation, scaleX, scaleY, frame);
}

// Halving uses integer division, so a width of 5 gives w2 2. Without an image, w and h keep their
// previous values.
void GameImage::CalcSize() {
    if (!image) return;
    w = image->Width();
    h = image->Height();
    w2 = static_cast<float>(w / 2);
    h2 = static_cast<float>(h / 2);
}

// The flag is kept even when no image is loaded. The handle uses w2 and h2, so CalcSize must run
// first.
void GameImage::MidHandle(bool on) {
    midhandled = on;
    if (image) {
        if (on)
            image->SetHandle(w2, h2);
        else
            image->SetHandle(0, 0);
    }
}

void GameImage::SetMaskColor(int r, int g, int b) {
    maskRed = r;
    maskGreen = g;
    maskBlue = b;
}

void GameImage::AllocatePixels() {
    // Negative sizes count as 0. A count of 0 allocates nothing and leaves pixels null.
    size_t count = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
    pixels.reset(count ? static_cast<int*>(std::calloc(count, sizeof(int))) : nullptr);
}

void GameImage::Load2(const std::string& file, bool midhandle, bool readPixels, int maskRed, int maskGreen,
                      int maskBlue, bool preLoad, const std::string& screenName) {
    name = UpperKey(StripPathAndExtension(file));
    path = file;
    this->midhandle = midhandle;
    this->preLoad = preLoad;
    this->screenName = UpperKey(screenName);
    // With preLoad only the name, path, screen and settings are recorded; the image stays null, so
    // ImageKind::Loaded reports it unloaded. readPixels is set only when loading now, but the mask
    // colour is always set.
    if (!preLoad) {
        image = LoadImageChecked(file, 0);
        CalcSize();
        MidHandle(midhandle);
        AllocatePixels();
        this->readPixels = readPixels;
    }
    SetMaskColor(maskRed, maskGreen, maskBlue);
}

void GameImage::LoadAnim(const std::string& file, int w, int h, int frames, bool midhandle, bool readPixels,
                         int maskRed, int maskGreen, int maskBlue, bool preLoad,
                         const std::string& screenName) {
    name = UpperKey(StripPathAndExtension(file));
    path = file;
    this->midhandle = midhandle;
    this->preLoad = preLoad;
    this->screenName = UpperKey(screenName);
    // When the image loads, CalcSize replaces these w and h with the sizes the loaded image
    // reports.
    this->w = w;
    this->h = h;
    this->frames = frames;
    if (!preLoad) {
        image = LoadFramedImage(file, w, h, frames);
        CalcSize();
        // The framed loader centres every handle; the bank's own choice is applied after it.
        MidHandle(midhandle);
        AllocatePixels();
        this->readPixels = readPixels;
    }
    SetMaskColor(maskRed, maskGreen, maskBlue);
}

void GameImage::DrawSubImage(float x, float y, float srcX, float srcY, float srcW, float srcH, float rotation,
                             float scaleX, float scaleY, int frame) {
    if (!image || frame < 0 || frame >= image->Frames()) return;
    platform::DrawImageRect(image, x, y, srcX, srcY, srcW, srcH, rotation, scaleX, scaleY, frame);
}

// Example: h 10, fadeRows 4, alpha 1: rows 0 to 5 draw solid, rows 6 and 7 at 0.75 and rows 8 and
// 9 at 0.25, each band's alpha taken at its middle. A fade larger than h is clamped to h, leaving
// no solid part.
void GameImage::DrawFaded(float x, float y, float scaleX, float scaleY, int frame, int fadeRows) {
    const int fade = std::clamp(fadeRows, 0, h);
    if (fade == 0) return Draw2(x, y, 0, scaleX, scaleY, frame);
    constexpr int kBand = 2;
    const int solid = h - fade;
    const float strength = platform::GetAlpha();
    const float wide = static_cast<float>(w);
    DrawSubImage(x, y, 0, 0, wide, static_cast<float>(solid), 0, scaleX, scaleY, frame);
    for (int row = solid; row < h; row += kBand) {
        const float band = static_cast<float>(std::min(kBand, h - row));
        platform::SetAlpha(strength *
                           (1 - (static_cast<float>(row - solid) + band * 0.5f) / static_cast<float>(fade)));
        // Each band is drawn lower by its source row times scaleY, so the bands line up under the
        // solid part.
        DrawSubImage(x, y + static_cast<float>(row) * scaleY, 0, static_cast<float>(row), wide, band, 0,
                     scaleX, scaleY, frame);
    }
    // Restores the caller's alpha, which the bands changed.
    platform::SetAlpha(strength);
}

void GameImage::SetHandle(float x, float y) {
    // Does nothing when no image is loaded.
    if (image) image->SetHandle(x, y);
}
