// Puzzle actors: crediting matched chains to an actor, its dominant rating, and the two fighters
// of a battle as the profile and the battle's data make them.
#include "model/board.hpp"

#include <algorithm>

#include "core/strings.hpp"
#include "framework/framework.hpp"
#include "model/powers.hpp"
#include "model/profile.hpp"
#include "platform/app.hpp"
#include "platform/random.hpp"

// Shared by every actor. Award credits whether or not a display is bound, and shows a floating
// number only when one is.
GainDisplay PuzzleActor::showGain;

// Takes over the source tile's place, speed, kind, value and special, then empties the source:
// state -1, movable, no special and no wait. The copy starts at state 2 with no bounce, and the
// source must be non-const because it is changed.
void Tile::Copy(Tile& source) {
    x = source.x;
    y = source.y;
    speed = source.speed;
    index = source.index;
    movable = source.movable;
    value = source.value;
    special = source.special;
    wait = source.wait;
    state = 2;
    bounce = 0;
    source.movable = 1;
    source.state = -1;
    source.special = 0;
    source.wait = 0;
}

// Returns a 0xRRGGBB colour. Kinds not listed get a colour by sign only: a value of 4 gives
// 0x8080FF, while 0 or -2 gives 0xFF8080.
int GainColour(int kind, int value) {
    switch (kind) {
        case kTilePhysical:
            return 0xFF8080;
        case kTileElemental:
            return 0x80FF80;
        case kTileMental:
            return 0x8080FF;
        case kTileMoney:
            return 0xFFFF80;
        case kTileReputation:
            return 0xFF80FF;
        case kTileClue:
            return 0x80FFFF;
        default:
            return value > 0 ? 0x8080FF : 0xFF8080;
    }
}

// Crediting happens only after the loop. So one bonus or out-of-range tile anywhere in the chain
// cancels the whole award. The result is 0 on every path.
int PuzzleActor::Award(const TileChain& chain, int x, int y, int boardType) {
    // The board never passes an empty chain; there would be nothing to credit or show.
    if (chain.IsEmpty()) return 0;
    // By default a chain credits its length: five tiles credit 5.
    int amount = chain.Size();
    int slot = 0;
    int colour = 0;
    // The bounds start out of reach so that the first tile sets them. Positions are truncated, so
    // an x of 130.7 gives 130.
    int minX = 65535, minY = 65535, maxX = 0, maxY = 0;
    int lastKind = 0;
    for (Tile* tile : chain) {
        if (tile->x < static_cast<float>(minX)) minX = TruncToInt(tile->x);
        if (tile->y < static_cast<float>(minY)) minY = TruncToInt(tile->y);
        if (tile->x > static_cast<float>(maxX)) maxX = TruncToInt(tile->x);
        if (tile->y > static_cast<float>(maxY)) maxY = TruncToInt(tile->y);
        const int kind = tile->index;
        // A bonus tile is never credited, and neither is a kind that has no charge slot.
        if (kind == kTileBonus || kind < 0 || kind >= kTileKinds) return 0;
        // The slot, colour and kind that count are those of the chain's last tile, so lastKind
        // always equals slot after the loop.
        slot = kind;
        // Attribute tiles carry their own amount. The last such tile's value replaces the chain
        // length.
        if (kind >= kTileStrength && kind <= kTileEthics) amount = tile->value;
        colour = GainColour(kind, tile->value);
        lastKind = kind;
    }
    values[static_cast<size_t>(slot)].value += static_cast<float>(amount);
    // Only kinds 0 to 2 also add to the running totals.
    if (lastKind < 3) totalValues[static_cast<size_t>(slot)] += amount;
    // A training credits power, money and reputation silently: only its attribute tiles count there.
    if (boardType == 3 && slot < 5) return 0;
    if (showGain.Empty()) return 0;
    // Widens the box by 64 on its far sides before taking its middle. For a single tile at x 128:
    // minX 128, maxX 192, so the middle is 160, plus the board offset x.
    maxX += 64;
    maxY += 64;
    const int cx = x + TruncToInt((maxX - minX) * 0.5 + minX);
    const int cy = y + TruncToInt((maxY - minY) * 0.5 + minY);
    // The second argument is 1 for amounts of 3 or more and 0 otherwise.
    showGain.Run(SignedNumber(amount), amount >= 3 ? 1 : 0, colour, cx, cy);
    return 0;
}

// Only a strictly greatest rating counts. Physical 5, elemental 5, mental 2 ties at the top and
// gives -1, so such an actor gets no colour advantage or resistance in the power formulas.
int PuzzleActor::Dominant() const {
    if (physical > elemental && physical > mental) return 0;
    if (elemental > physical && elemental > mental) return 1;
    if (mental > physical && mental > elemental) return 2;
    return -1;
}

std::shared_ptr<PuzzleActor> CreateHeroActor() {
    auto hero = std::make_shared<PuzzleActor>();
    // Constitution 4 gives 4 * 5 + 20 = 40 health, and the hero starts at full health.
    hero->maxHealth = Profile::GetFlagInt("Level.Attribute.Constitution") * 5 + 20;
    hero->health.value = static_cast<float>(hero->maxHealth);
    hero->image = "hero";
    hero->index = 0;
    hero->physical = static_cast<float>(Profile::GetFlagInt("Level.Attribute.Strength"));
    hero->elemental = static_cast<float>(Profile::GetFlagInt("Level.Attribute.Essence"));
    hero->mental = static_cast<float>(Profile::GetFlagInt("Level.Attribute.Intelligence"));
    // Each colour's Power flag names the equipped attack. Its level is read from the matching
    // Level flag, and an empty name means no attack for that colour.
    for (const char* attribute : Powers::colours) {
        const std::string name = Profile::GetFlagString(std::string("Power.") + attribute);
        if (name.empty()) continue;
        Power* power = Powers::Get(name);
        if (!power) {
            platform::PrintLine("The hero's attack \"" + name + "\" is not in " + Powers::kFile +
                                "; left out");
            continue;
        }
        hero->powers.Add(std::make_shared<PuzzleActorPower>(
            power, Profile::GetFlagInt(std::string("Level.") + attribute)));
    }
    const int heroic = Profile::GetFlagInt("Upgrade.Heroic Power");
    // Upgrade 1 gives 5, 2 gives 10, 3 or more gives 20, and 0 or a negative value gives none. The
    // head start is added to each of the first three charge slots.
    const float headStart = heroic >= 3 ? 20.0f : heroic == 2 ? 10.0f : heroic == 1 ? 5.0f : 0.0f;
    for (int slot = 0; slot < 3; ++slot) hero->values[static_cast<size_t>(slot)].value += headStart;
    return hero;
}

int DeriveOpponent(PuzzleActor& opponent, const PuzzleActor& hero, int constitution) {
    // A constitution of -1 asks for health derived from the hero's. For example, a hero at 40 with
    // a draw of 1.7 gives 40 - 10 + 5 = 35.
    if (constitution == -1)
        opponent.maxHealth = hero.maxHealth - 10 + 5 * TruncToInt(platform::Rnd(0.0f, 3.0f));
    else
        opponent.maxHealth = constitution * 5 + 20;
    opponent.health.value = static_cast<float>(opponent.maxHealth);

    // Only ratings left at -1 are derived. `o` keeps the truncated value of the last one derived,
    // and `derived` records that any were.
    int derived = 0;
    int o = 0;
    auto derive = [&](float& rating, float heroRating) {
        if (rating != -1.0f) return;
        // The floor is 2. A hero rating of 6 and a draw of 1.4 give 7.4, while a hero rating of 0
        // and a draw of 0.5 give 2.
        rating = std::max(2.0f, heroRating + platform::Rnd(0.0f, 3.0f));
        o = TruncToInt(rating);
        derived = 1;
    };
    derive(opponent.physical, hero.physical);
    derive(opponent.elemental, hero.elemental);
    derive(opponent.mental, hero.mental);
    // Each held power draws its own level from the last derived rating. With o 7 and a draw of
    // 2.5, the level is 7 + 2.5 - 1 = 8.5, truncated to 8, and never below 1.
    if (derived)
        for (const std::shared_ptr<PuzzleActorPower>& held : opponent.powers)
            if (held)
                held->level =
                    TruncToInt(std::max(1.0f, static_cast<float>(o) + platform::Rnd(0.0f, 4.0f) - 1.0f));
    return derived;
}
