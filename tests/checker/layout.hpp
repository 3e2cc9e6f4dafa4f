#pragma once
// The layout check: the game started headless on a data folder visits its screens and popups at
// the wide (1000 x 600) and the narrow (800 x 600) layout. On each, one frame is drawn while the
// check watches every draw: where each glyph of every line of text lands, with the pixels round it
// just before its line was drawn and just after. Every line is judged by the box its glyphs
// really cover:
//   - two texts overlap (the same words drawn again at nearly the same spot, or faintly about it,
//     are a text and its shadow or echo);
//   - a text crosses the edge of what holds it: the smallest button, popup frame, bubble, bar or
//     filled panel drawn before it that holds the text's middle or its first letter (a popup's
//     title set across its frame's top edge, as popups are drawn, does not count; a meter's fill
//     counts as the track it lies on);
//   - a picture, panel, line or oval drawn after a text hides some of its ink (unless the text
//     lies behind a popup, whose frame, figures and bars are laid over what is behind it);
//   - a text lies (partly) outside the screen, full screen the scaled one (a line rolling up it,
//     only outside its sides; a place's name where the map draws it, nowhere);
//   - a glyph's letter stands out from what lies right round it by less than 3:1, or 4.5:1 over a
//     meter's fill (copies drawn over one another at one spot read from the clearest; a shadow
//     under its text and what is drawn at half strength or less are not read);
//   - its capitals, or digits, stand under 8 pixels tall on the screen.
// And every picture of the cast (a portrait, a bust, a walker) whose texels end in a straight
// opaque bottom row: that cut must lie at or past the bottom of what shows, or under what is
// drawn after it (a scene's frame, the dialogue's bars), or on a popup's ground that holds the
// picture; a cut left in sight in mid-scene is a finding.
// A text that a bubble, a popup frame or the picture a popup is laid on, drawn after it, hides
// from the frame as shown is hidden on purpose and not judged. Every finding is one line naming
// the screen, the text and where it is.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing.hpp"

namespace layout {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Holds(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    // Overlaps by more than `slack` pixels both ways.
    bool Overlaps(const Box& o, float slack = 0) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > slack &&
               std::min(y1, o.y1) - std::max(y0, o.y0) > slack;
    }
    void Add(const Box& o);
    std::string Describe() const;
};

// One glyph as it landed: the whole pixels of its box on the screen with a ring of kRing more round
// it (x, y, w, h), what they showed before its line was drawn and once it was (RGBA rows), and
// what of the glyph lies on each.
struct DrawnGlyph {
    static constexpr int kRing = 2;
    enum Ink : uint8_t {
        kClear,  // none of its ink, or next to none
        kEdge,   // the soft edge of its letter
        kRim,    // the dark outline of an outlined font
        kBody,   // the letter itself
    };
    Box box;
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint8_t> under, after;
    std::vector<uint8_t> ink;  // an Ink per pixel
};

struct DrawnText {
    std::string text;
    Box box;          // the union of its glyphs on the screen
    Box firstLetter;  // its first drawn glyph
    int order = 0;    // place in the frame's drawing order
    // The strength it was drawn at: the game shows what cannot be used now (a power not paid for,
    // the fighter who waits for the other) at half strength.
    float alpha = 1;
    float scale = 1;  // the frame's
    // The height of its font's capitals (or shortest digit) as drawn on the screen; 0: untold.
    float capHeight = 0;
    std::vector<DrawnGlyph> glyphs;
    // Drawn higher up than a few frames before, as a line rolling up the screen is.
    bool rising = false;
};

// A quad that can hold text: a picture (named by the image bank) or a filled panel.
struct DrawnHolder {
    std::string name;
    Box box;
    int order = 0;
};

// A picture of the cast whose texels end in a straight opaque row above the bottom of what shows:
// the screen's row of pixels along that edge (from x, at y, w long) and the row right below it,
// as they were just before the picture was drawn and just after.
struct DrawnCut {
    std::string name;
    Box box;
    int order = 0;
    int x = 0, y = 0, w = 0;
    std::vector<uint8_t> under, after;
};

// Words drawn as one of the places' names on the map, within `area`.
struct PlaceName {
    std::string words;
    Box area;
};

// What one frame drew, on a screen of width x height pixels.
struct Frame {
    int width = 0, height = 0;
    // Where the game's screen shows (empty: all), and display pixels to one of its (full screen).
    Box view;
    float scale = 1;
    std::vector<DrawnText> texts;
    std::vector<DrawnHolder> holders;
    // Every picture, panel, line and oval drawn outside the texts, named by the bank ("" when it
    // names none; "panel", "line" and "oval" for shapes).
    std::vector<DrawnHolder> pictures;
    std::vector<DrawnCut> cuts;
    // The frame as it was shown (RGBA rows).
    std::vector<uint8_t> pixels;
    // Lines roll up through the screen (they enter and leave it at the bottom and top).
    bool rolling = false;
    // The places' names on the map the player drags about: whether they are in sight is the
    // view's doing, not the layout's, so the screen's edges do not bound them.
    std::vector<PlaceName> placeNames;
};

// Watches the render pass and fills a frame's texts, holders and pictures. A close look also reads
// the pixels under and over every glyph.
class FrameRecorder : public platform::DrawWatcher {
  public:
    // The bank name of a picture ("" for one the bank does not name); whether a picture of that
    // name can hold text; the height of the capitals (or a text's shortest digit) of the font whose
    // page a picture is, in its texels (0 for a picture that is no font's page); whether a draw of
    // a picture of that name shows the cast cut straight at its bottom.
    using Names = std::function<std::string(const platform::Image*)>;
    using Holds = std::function<bool(const std::string&)>;
    using Caps = std::function<float(const platform::Image*, const std::string&)>;
    using Cuts = std::function<bool(const platform::WatchedDraw&, const std::string&)>;
    FrameRecorder(Names pictureName, Holds holdsText, Caps capsOf, Cuts cutOf)
        : pictureName_(std::move(pictureName)),
          holdsText_(std::move(holdsText)),
          capsOf_(std::move(capsOf)),
          cutOf_(std::move(cutOf)) {}
    void Begin(Frame* frame, bool closely);
    void End();

    bool Draw(const platform::WatchedDraw& draw) override;
    void TextBegins(const char* text, size_t length) override;
    void TextEnds() override;

  private:
    void Glyph(const platform::WatchedDraw& draw);
    // Reads what the last cut picture left along its edge, once it is drawn.
    void CutDrawn();

    Names pictureName_;
    Holds holdsText_;
    Caps capsOf_;
    Cuts cutOf_;
    bool cutPending_ = false;
    Frame* frame_ = nullptr;
    bool closely_ = false;
    bool inText_ = false;
    DrawnText current_;
    int order_ = 0;
    const platform::Image* lastImage_ = nullptr;
};

// The findings of one frame, each line starting with `where` (the screen and layout).
std::vector<std::string> Judge(const Frame& frame, const std::string& where);
// Those about the cast's pictures cut in sight.
std::vector<std::string> JudgeCuts(const Frame& frame, const std::string& where);

// What a popup or a speech is laid on, by its picture's name: a bubble, a popup's frame, or the
// picture a popup such as the power-up tree has for its frame.
bool PopupGround(const std::string& name);

// The contrast between the letter of the line's glyph `g` and what lies right round it, as the
// line shows them; negative when too little of either lies on the screen to tell. `thin` tells a
// letter too thin to tell well (an "l", a stop).
double GlyphContrast(const DrawnText& text, size_t g, std::vector<double>& scratch, bool* thin = nullptr);

// Whether the frame as shown still shows the line: half its glyphs keep there the pattern they
// were drawn with, whatever was drawn over them after.
bool StillShows(const Frame& frame, const DrawnText& text);

// Whether a pixel's colour (RGBA) moved from `b` by more than `by` in a channel.
bool Changed(const uint8_t* a, const uint8_t* b, int by);

// How many pixels of the line's ink within `within` something drawn after it hides in the frame
// as shown.
int HiddenInk(const Frame& frame, const DrawnText& text, const Box& within);

}  // namespace layout
