// Text buttons: sizing around the caption, the three looks, and drawing.
#include "gui/textbutton.hpp"

#include <algorithm>

#include "core/glyphfont.hpp"
#include "framework/banks.hpp"
#include "framework/framework.hpp"
#include "model/data2.hpp"
#include "platform/graphics.hpp"

std::unique_ptr<GUIPool<GUITextButton>> GUITextButton::pool;

GUITextButton* GUITextButton::Create(float x, float y, const std::string& imageName, const std::string& text,
                                     GlyphFont* font, int colour, Callback* callback, int width) {
    GUITextButton* t = pool->Get4(1);
    t->Init9(x, y, imageName, text, font, colour, callback, width);
    return t;
}

void GUITextButton::Init9(float px, float py, const std::string& imageName, const std::string& caption,
                          GlyphFont* f, int colour, Callback* cb, int width) {
    // A pooled button may keep the state, offsets and size of its last use, so all of them are
    // reset before the new picture and caption are measured.
    bg = 1;
    image = nullptr;
    frame = 0;
    state.clear();
    wait = 0;
    armed = 0;
    selected = 0;
    anim = 1;
    fadeRows = 0;
    tx = ty = tw = 0;
    w = h = 0;
    x = px;
    y = py;
    callback = cb;
    text = caption;
    font = f;
    // The colour is packed as 0xRRGGBB: 0xFFFF80 gives r 255, g 255, b 128.
    r = (colour >> 16) & 0xff;
    g = (colour >> 8) & 0xff;
    b = colour & 0xff;
    if (!imageName.empty()) {
        image = briskGame->images->Find(imageName);
        if (image) {
            w = image->w;
            h = image->h;
        }
    }
    if (font) {
        tw = Data::ExTextWidth(text, font);
        if (image == nullptr) {
            const int T = font->TextWidth(text);
            // Worked widths with a caption width T of 60: width 86 gives w 86 and tx 13; width 0
            // gives w 76 and tx 8; width 40 gives w 60 with tx left at 0.
            if (width >= T) {
                w = width;
                tx = (width - T) / 2;
            } else {
                w = T;
                if (width == 0) {
                    w += 16;
                    tx = 8;
                }
            }
            // The box has 4 rows above and below the caption.
            h = font->TextHeight(text) + 8;
            ty = 4;
        } else {
            tx = (w - tw) / 2;
            ty = (h - Data::ExTextHeight(text, font)) / 2;
        }
    }
    // With neither a sized picture nor a font, the button still gets a 32 by 32 box.
    if (w == 0) w = 32;
    if (h == 0) h = 32;
    FadeIn(1.0f, 1);
}

void GUITextButton::SetWidth(int width) {
    // Only wrapping changes the caption. tx and ty are kept when there is no picture, and a caller
    // may still move ty afterwards, as the power buttons do to put the caption under the picture.
    text = Data::ExTextSplit(text, font, width);
    tw = Data::ExTextWidth(text, font);
    const int th = Data::ExTextHeight(text, font);
    if (image == nullptr) {
        w = tw;
        h = th;
    } else {
        tx = (w - tw) / 2;
        ty = (h - th) / 2;
    }
}

// The three-frame look changes through its frames, not through scale.
void GUITextButton::ShowOver() {
    if (!anim) GUIPressable::ShowOver();
}
void GUITextButton::ShowLeave() {
    if (!anim) GUIPressable::ShowLeave();
}
void GUITextButton::ShowPress() {
    if (!anim) GUIPressable::ShowPress();
}
void GUITextButton::ShowFire() {
    if (!anim) GUIPressable::ShowFire();
}

bool GUITextButton::PressedLook() const {
    // A triggered or pressed button, one that is not active, or one whose wait is still positive
    // all draw sunk.
    return state == "trigger" || state == "press" || active == 0 || wait > 0;
}

void GUITextButton::CaptionColour(float f) const {
    // Each channel is scaled, truncated, then clamped: at 1.25 a channel of 255 gives 318 and is
    // held to 255, and one of 128 gives 160; at 0.75 they give 191 and 96.
    auto channel = [f](int c) {
        return static_cast<float>(std::clamp(TruncToInt(static_cast<float>(c) * f), 0, 255));
    };
    platform::SetColor(channel(r), channel(g), channel(b));
}

void GUITextButton::RenderImageAnim() {
    if (image) {
        // A selected button (a chosen tab) cannot be pressed again, but it is the one in use: it
        // is drawn lit, not sunk and dim as a button that cannot be used.
        if (selected) {
            // Frames frame, frame + 1 and frame + 2 are the resting, lit and sunk looks. Selection
            // is checked first, so a selected button draws lit even while inactive.
            image->Draw2(x, y, 0, 1, 1, frame + 1);
            CaptionColour(1.25f);
        } else if (PressedLook()) {
            image->Draw2(x, y, 0, 1, 1, frame + 2);
            CaptionColour(0.75f);
        } else if (state == "over") {
            image->Draw2(x, y, 0, 1, 1, frame + 1);
            CaptionColour(1.25f);
        } else {
            image->Draw2(x, y, 0, 1, 1, frame);
            CaptionColour(1.0f);
        }
        return;
    }
    if (!bg) {
        CaptionColour(1.0f);
        return;
    }
    // The box is grey 255 when hovered or selected, 224 at rest and 192 when pressed, with the
    // caption brightened, plain or dimmed to match.
    float grey = 255;
    float captionFactor = 1.25f;
    if (PressedLook()) {
        grey = 192;
        captionFactor = 0.75f;
    } else if (state != "over" && selected == 0) {
        grey = 224;
        captionFactor = 1.0f;
    }
    // This look draws at x and y alone, without xadd, yadd or scale; only the caption drawn after
    // it takes the offsets.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    platform::SetColor(grey, grey, grey);
    platform::DrawRect(x, y, fw, fh);
    platform::SetColor(0, 0, 0);
    platform::DrawLine(x, y, x + fw - 1, y);
    platform::DrawLine(x, y, x, y + fh - 1);
    platform::DrawLine(x, y + fh - 1, x + fw - 1, y + fh - 1);
    platform::DrawLine(x + fw - 1, y, x + fw - 1, y + fh - 1);
    CaptionColour(captionFactor);
}

void GUITextButton::RenderImage() {
    if (image) {
        const float s = scale.value;
        const float left = x + static_cast<float>(xadd) - (s - 1) * static_cast<float>(w) * 0.5f;
        const float top = y + static_cast<float>(yadd) - (s - 1) * static_cast<float>(h) * 0.5f;
        image->DrawFaded(left, top, s, s, frame, fadeRows);
    }
    CaptionColour(1.0f);
}

void GUITextButton::Render() {
    if (alpha.value < 1) platform::SetAlpha(alpha.value);
    if (anim) {
        RenderImageAnim();
    } else {
        RenderImage();
    }
    if (font) {
        Data::ExDrawText(TruncToInt(x + static_cast<float>(xadd + tx)),
                         TruncToInt(y + static_cast<float>(yadd + ty)), text, font, 1, tw, 65535);
    }
    // Colour and alpha go back to plain so the next item drawn is not tinted or faint.
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(1);
}
