// The item list: queues, passes, lookups, modal layers and alignment.
#include "gui/gui2.hpp"

#include <algorithm>

#include "gui/particledot.hpp"
#include "gui/particles.hpp"
#include "model/data2.hpp"
#include "platform/app.hpp"

// The active screen's items, kept in priority order by HandleQueue. Items added this frame wait in
// addQueue, and removal requests in removeQueue, until the next HandleQueue. Suspended lists sit
// in layers, newest at the front.
std::unique_ptr<GUIItemList> GUIList::currentList;
GUIItemList GUIList::addQueue;
GUIItemList GUIList::removeQueue;
std::vector<std::unique_ptr<GUIItemList>> GUIList::layers;
// Update zeroes hoverTaken and meterTickDone every frame. UpdateAction zeroes inputBlocked only
// when no item takes the input.
int GUIList::hoverTaken = 0;
int GUIList::meterTickDone = 0;
int GUIList::inputBlocked = 0;
// held owns the items added as shared pointers. ClearItem moves a cleared one into dropped, which
// keeps it alive until the next Update begins.
std::vector<std::shared_ptr<GUIItem>> GUIList::held;
std::vector<std::shared_ptr<GUIItem>> GUIList::dropped;

namespace {

// A pass walks a copy of what it is about to visit, so an item that adds, removes or suspends
// while the pass runs (a dungeon tile opening a popup from its own update) changes the lists for
// the next pass instead of under this one. An object cleared since the copy was taken is skipped:
// it is no longer the item the pass saw. The buffers keep their room from frame to frame.
struct Visit {
    GUIItem* item;
    // The item's clearCount when the copy was taken. If the item is cleared mid-pass, the count
    // differs and StillSame skips it.
    unsigned clears;
};
std::vector<Visit> updateWalk;
std::vector<Visit> inputWalk;
std::vector<Visit> renderWalk;

void Take(std::vector<Visit>& walk, const GUIItemList& list) {
    for (GUIItem* item : list) {
        // Null entries are left out of the walk.
        if (item) walk.push_back({item, item->clearCount});
    }
}

bool StillSame(const Visit& v) {
    return v.item->clearCount == v.clears;
}

// Resume prints its warning only once, until InitGlobals resets this.
bool warnedResume = false;

}  // namespace

void GUIList::InitGlobals() {
    currentList = std::make_unique<GUIItemList>();
    addQueue.Clear2();
    removeQueue.Clear2();
    layers.clear();
    hoverTaken = 0;
    meterTickDone = 0;
    inputBlocked = 0;
    held.clear();
    dropped.clear();
    // clear() empties the walk buffers but keeps their capacity.
    updateWalk.clear();
    inputWalk.clear();
    renderWalk.clear();
    warnedResume = false;
}

bool GUIList::Matches(const GUIItem* item, const std::string& id, const std::string& name) {
    // An empty name matches any name, while the id must match exactly: ("button", "") matches
    // every button.
    return item != nullptr && item->id == id && (name.empty() || item->name == name);
}

void GUIList::ClearItem(GUIItem* item) {
    if (item == nullptr) return;
    item->Clear2();
    // Items not in held are not owned here. They are only cleared.
    auto it = std::find_if(held.begin(), held.end(), [item](const auto& p) { return p.get() == item; });
    if (it != held.end()) {
        // Dropped at the next update, never while a pass may still be inside the item.
        dropped.push_back(std::move(*it));
        held.erase(it);
    }
}

void GUIList::Clear() {
    // Lets Clear run before InitGlobals has made a list.
    if (!currentList) currentList = std::make_unique<GUIItemList>();
    for (auto& layer : layers) {
        for (int i = 0; i < layer->Size(); ++i) ClearItem(layer->Get2(i));
    }
    for (int i = 0; i < currentList->Size(); ++i) ClearItem(currentList->Get2(i));
    for (int i = 0; i < addQueue.Size(); ++i) ClearItem(addQueue.Get2(i));
    for (int i = 0; i < removeQueue.Size(); ++i) ClearItem(removeQueue.Get2(i));
    layers.clear();
    currentList = std::make_unique<GUIItemList>();
    addQueue.Clear2();
    removeQueue.Clear2();
}

void GUIList::ReleaseAll() {
    // Unlike Clear, this releases the owned items at once rather than at the next Update.
    Clear();
    held.clear();
    dropped.clear();
}

// The item reaches currentList only at the next HandleQueue, which also sorts it into place.
void GUIList::Add(GUIItem* item, int priority, int alignX, int alignY) {
    if (item == nullptr) return;
    ModifyPos2(item, alignX, alignY);
    item->priority = priority;
    addQueue.Add(item);
}

void GUIList::AddAfter(GUIItem* item, const GUIItem* after, int alignX, int alignY) {
    // One above the given item's priority: after priority 30 gives 31, and a null `after` gives 1.
    Add(item, (after ? after->priority : 0) + 1, alignX, alignY);
}

void GUIList::AddLast(GUIItem* item, int alignX, int alignY) {
    if (item == nullptr) return;
    ModifyPos2(item, alignX, alignY);
    // FindFree reads only currentList, so two AddLast calls in the same frame get the same
    // priority.
    item->priority = FindFree();
    addQueue.Add(item);
    addQueue.Sort();
}

// Null adds nothing and returns nullptr. Otherwise held takes ownership, and the raw pointer is
// handed back for the caller's use.
GUIItem* GUIList::Add(std::shared_ptr<GUIItem> item, int priority, int alignX, int alignY) {
    GUIItem* raw = item.get();
    if (raw == nullptr) return nullptr;
    held.push_back(std::move(item));
    Add(raw, priority, alignX, alignY);
    return raw;
}

GUIItem* GUIList::AddLast(std::shared_ptr<GUIItem> item, int alignX, int alignY) {
    GUIItem* raw = item.get();
    if (raw == nullptr) return nullptr;
    held.push_back(std::move(item));
    AddLast(raw, alignX, alignY);
    return raw;
}

// Walks the sorted list and returns 10 past the last priority before the first gap wider than 10.
// For 0, 10, 20, 50 the walk breaks at 50 and gives 30; for a first item at 15 it gives 10; for an
// empty list it gives 0.
int GUIList::FindFree() {
    if (currentList->IsEmpty()) return 0;
    int last = 0;
    for (GUIItem* item : *currentList) {
        if (item->priority > last + 10) break;
        last = item->priority;
    }
    return last + 10;
}

GUIItem* GUIList::Get(const std::string& id, const std::string& name) {
    for (GUIItem* item : *currentList) {
        // Items already queued for removal are passed over. Queued additions are searched next,
        // and suspended layers not at all.
        if (Matches(item, id, name) && !removeQueue.Contains5(item)) return item;
    }
    for (GUIItem* item : addQueue) {
        if (Matches(item, id, name)) return item;
    }
    return nullptr;
}

// Current items only wait for removal at the next HandleQueue. Queued items and items in suspended
// layers are taken out and cleared at once.
void GUIList::Delete(const std::string& id, const std::string& name) {
    for (GUIItem* item : *currentList) {
        if (Matches(item, id, name)) {
            item->processed = 0;
            removeQueue.Add(item);
        }
    }
    // The index moves on only when nothing was removed, because RemoveAt shifts the rest down.
    for (int i = 0; i < addQueue.Size();) {
        GUIItem* item = addQueue.Get2(i);
        if (Matches(item, id, name)) {
            addQueue.RemoveAt(i);
            ClearItem(item);
        } else {
            ++i;
        }
    }
    for (auto& layer : layers) {
        for (int i = 0; i < layer->Size();) {
            GUIItem* item = layer->Get2(i);
            if (Matches(item, id, name)) {
                layer->RemoveAt(i);
                ClearItem(item);
            } else {
                ++i;
            }
        }
    }
}

void GUIList::Remove(GUIItem* item) {
    if (item == nullptr) return;
    item->processed = 0;
    removeQueue.Add(item);
}

void GUIList::HandleQueue() {
    for (int i = 0; i < removeQueue.Size(); ++i) {
        GUIItem* item = removeQueue.Get2(i);
        ClearItem(item);
        // Remove is repeated while it finds the item, so an item listed twice leaves every list
        // completely.
        while (currentList->Remove(item)) {
        }
        while (addQueue.Remove(item)) {
        }
        for (auto& layer : layers) {
            while (layer->Remove(item)) {
            }
        }
    }
    removeQueue.Clear2();
    if (!addQueue.IsEmpty()) {
        for (GUIItem* item : addQueue) currentList->Add(item);
        addQueue.Clear2();
        // The game's own unstable sort: items of equal priority change places in its fixed way,
        // and that order is what the player sees.
        currentList->Sort();
    }
}

// Items dropped last frame are released here, before any pass starts. After the queues are
// applied, suspended layers are updated first, newest to oldest, and then the current list.
void GUIList::Update() {
    hoverTaken = 0;
    meterTickDone = 0;
    dropped.clear();
    HandleQueue();
    updateWalk.clear();
    for (auto& layer : layers) Take(updateWalk, *layer);
    Take(updateWalk, *currentList);
    for (const Visit& v : updateWalk) {
        if (StillSame(v)) v.item->Update2();
    }
    Particles::Update();
}

void GUIList::UpdateAction() {
    inputWalk.clear();
    Take(inputWalk, *currentList);
    // Only the current list takes input, from its last item to its first. The first item to return
    // nonzero ends the walk.
    for (auto it = inputWalk.rbegin(); it != inputWalk.rend(); ++it) {
        if (StillSame(*it) && it->item->UpdateAction() != 0) return;
    }
    inputBlocked = 0;
}

// Particles draw over every item.
void GUIList::Render() {
    renderWalk.clear();
    // The oldest layer lies at the bottom.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) Take(renderWalk, **it);
    Take(renderWalk, *currentList);
    for (const Visit& v : renderWalk) {
        if (StillSame(v)) v.item->Render();
    }
    Particles::Render();
}

void GUIList::Suspend() {
    // Pending additions and removals land in the list being suspended, not in the fresh one.
    HandleQueue();
    layers.insert(layers.begin(), std::move(currentList));
    currentList = std::make_unique<GUIItemList>();
}

void GUIList::Resume() {
    if (layers.empty()) {
        if (!warnedResume) {
            warnedResume = true;
            platform::PrintLine("GUIList.Resume: nothing is suspended");
        }
        return;
    }
    // The current items are cleared at the next HandleQueue. Additions still queued merge into the
    // restored list.
    for (GUIItem* item : *currentList) Remove(item);
    currentList = std::move(layers.front());
    layers.erase(layers.begin());
}

int GUIList::Suspended() {
    return layers.empty() ? 0 : 1;
}

void GUIList::FadeOut(const std::string& id, const std::string& name) {
    for (GUIItem* item : *currentList) {
        // Matches are faded in the current list, the queue and every suspended layer.
        if (Matches(item, id, name)) item->FadeOut(200, 1);
    }
    for (GUIItem* item : addQueue) {
        if (Matches(item, id, name)) item->FadeOut(200, 1);
    }
    for (auto& layer : layers) {
        for (GUIItem* item : *layer) {
            if (Matches(item, id, name)) item->FadeOut(200, 1);
        }
    }
}

void GUIList::FadeIn(const std::string& id, const std::string& name, float target, int flag) {
    for (GUIItem* item : *currentList) {
        if (Matches(item, id, name)) item->FadeIn(target, flag);
    }
    for (GUIItem* item : addQueue) {
        if (Matches(item, id, name)) item->FadeIn(target, flag);
    }
    for (auto& layer : layers) {
        for (GUIItem* item : *layer) {
            if (Matches(item, id, name)) item->FadeIn(target, flag);
        }
    }
}

// Sets the scroll offsets, replacing the old ones, on every match in every list and the queue.
void GUIList::ModifyPos(const std::string& id, const std::string& name, int xadd, int yadd) {
    for (auto& layer : layers) {
        for (GUIItem* item : *layer) {
            if (Matches(item, id, name)) {
                item->xadd = xadd;
                item->yadd = yadd;
            }
        }
    }
    for (GUIItem* item : *currentList) {
        if (Matches(item, id, name)) {
            item->xadd = xadd;
            item->yadd = yadd;
        }
    }
    for (GUIItem* item : addQueue) {
        if (Matches(item, id, name)) {
            item->xadd = xadd;
            item->yadd = yadd;
        }
    }
}

// Centring wins when several bits are set, and an axis without a bit keeps its position. Centring
// uses integer division: vw 800 and w 201 give x 299. Right alignment with vw 800, w 200, padX 10
// and scale 1.5 gives x 585.
void GUIList::ModifyPos2(GUIItem* item, int alignX, int alignY) {
    if (item == nullptr) return;
    const int vw = Data::virtualWidth;
    const int vh = Data::virtualHeight;
    if (alignX & kAlignCentre) {
        item->x = static_cast<float>((vw - item->w) / 2);
    } else if (alignX & kAlignLeft) {
        item->x = static_cast<float>(item->padX) * Data::layoutScaleX;
    } else if (alignX & kAlignRight) {
        item->x = static_cast<float>(vw - item->w) - static_cast<float>(item->padX) * Data::layoutScaleX;
    }
    if (alignY & kAlignCentre) {
        item->y = static_cast<float>((vh - item->h) / 2);
    } else if (alignY & kAlignTop) {
        item->y = static_cast<float>(item->padY) * Data::layoutScaleY;
    } else if (alignY & kAlignBottom) {
        item->y = static_cast<float>(vh - item->h) - static_cast<float>(item->padY) * Data::layoutScaleY;
    }
}

void GameScreen::StartGui() {
    // Owned items survive in dropped until the next Update releases them.
    GUIList::Clear();
    // A dot bound to the map asks the map where it is; the map is gone or going now.
    GUIParticleDot::ReleaseMapDots();
    Data::InitScreen();
}

void GameScreen::UpdateGui() {
    Data::Update(1);
    // Items update before input is handled, so items added or removed this frame affect input only
    // on the next one.
    GUIList::Update();
    GUIList::UpdateAction();
}

void GameScreen::RenderGui() {
    GUIList::Render();
}
