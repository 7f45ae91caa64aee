/*
 * Flattens canvases into lists of elements, finds the object a touch hits in them and calls its
 * handlers. BeginFrame passes each touch to Down, Move or Up by its phase. Down chooses the
 * receivers of the later events and keeps them in a Pointer, so drags and the release reach them
 * wherever the finger has moved. Hit tests read frame_, which is filled at the first need in a
 * frame and searched from its end, so the topmost element wins. EndFrame empties the layouts,
 * while pointers and canvases stay between frames as handles.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace tv {
namespace {

template <class I>
bool Handles(const Object& o) {
    for (const auto& c : o.components()) {
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// The first object from `start` up through its parents with an enabled handler of I.
template <class I>
Object* HandlerObject(Object* start) {
    // A null start returns null at once, so callers need no test when nothing was hit. A hit on a
    // text inside a button climbs to the button.
    for (Object* o = start; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (Handles<I>(*o)) return o;
    }
    return nullptr;
}

// Calls every enabled handler of I on the object, each guarded; handlers may add or destroy
// components while this runs.
template <class I, class F>
void Send(Object* o, F call) {
    if (!o) return;
    std::vector<Handle<Component>> targets;
    for (const auto& c : o->components()) {
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) targets.push_back(c->handle());
    }
    for (const auto& h : targets) {
        // Tested again because an earlier handler in this loop may have destroyed or disabled this
        // one.
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Engine::Guard([&] { call(*dynamic_cast<I*>(c)); });
    }
}

}  // namespace

void UiSystem::Register(Canvas& canvas) {
    // A second registration is ignored; otherwise the canvas would be laid out twice.
    for (const auto& h : canvases_) {
        if (h.get() == &canvas) return;
    }
    canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Handle<Canvas>& h) { return !h || h.get() == &canvas; }),
                    canvases_.end());
}

const UiFrame& UiSystem::Layout() {
    frame_.canvases.clear();
    frame_.elements.clear();
    struct Root {
        Canvas* canvas;
        std::vector<int> order;
    };
    std::vector<Root> roots;
    // Dropping dead handles first lets the loop below use h.get() without a null test.
    canvases_.erase(
        std::remove_if(canvases_.begin(), canvases_.end(), [](const Handle<Canvas>& h) { return !h; }),
        canvases_.end());
    for (const auto& h : canvases_) {
        Canvas* c = h.get();
        if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->inWorld()) {
            roots.push_back({c, SceneOrderKey(c->gameObject())});
        }
    }
    // Sort orders 0, 5, 0 come out as the two zeros in scene order, then 5. The scene keys are
    // computed once per canvas, before sorting.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        return a.order < b.order;
    });
    for (const Root& r : roots) LayOutCanvas(frame_, *r.canvas);
    return frame_;
}

// World canvases keep their registration order and fill a frame of their own, which the hit tests
// do not read.
const UiFrame& UiSystem::LayoutWorld() {
    world_.canvases.clear();
    world_.elements.clear();
    for (const auto& h : canvases_) {
        Canvas* c = h.get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas() && c->inWorld()) LayOutCanvas(world_, *c);
    }
    return world_;
}

void UiSystem::LayOutCanvas(UiFrame& frame, Canvas& canvas) {
    UiCanvasLayout cl;
    cl.canvas = &canvas;
    cl.first = frame.elements.size();
    Object& o = canvas.gameObject();
    UiLayout l = canvas.layout();
    frame.elements.push_back({&o, l});
    for (Transform* child : o.transform().children()) LayOut(frame, child->gameObject(), l);
    // Counted after the recursion, so it covers all descendants: with 10 elements present and 4
    // added, first is 10 and count is 4.
    cl.count = frame.elements.size() - cl.first;
    frame.canvases.push_back(cl);
}

void UiSystem::LayOut(UiFrame& frame, Object& o, const UiLayout& parent) {
    // Returning before the children leaves out the whole subtree of an inactive or dying object.
    if (!o.activeSelf() || o.destroyPending()) return;
    UiLayout l = ui::Place(parent, o.GetComponent<RectTransform>(), glm::vec2(o.transform().localScale()));
    frame.elements.push_back({&o, l});
    for (Transform* child : o.transform().children()) LayOut(frame, child->gameObject(), l);
}

Object* UiSystem::Raycast(glm::vec2 screenPoint) {
    // This refills frame_, so a frame taken from Layout earlier changes with it.
    Layout();
    return RaycastLaidOut(screenPoint);
}

Object* UiSystem::RaycastFrame(glm::vec2 screenPoint) {
    // Later hit tests in this BeginFrame reuse the layout, so an element that a handler moves is
    // still hit at its old place unless something calls Layout again.
    if (!laidOut_) {
        Layout();
        laidOut_ = true;
    }
    return RaycastLaidOut(screenPoint);
}

Object* UiSystem::RaycastLaidOut(glm::vec2 screenPoint) const {
    for (auto c = frame_.canvases.rbegin(); c != frame_.canvases.rend(); ++c) {
        // Children come after their parents in the list, so walking backwards tests them first.
        // The index is compared before it is decremented, so the unsigned value stops correctly at
        // first = 0: a count of 3 visits 2, 1, 0.
        for (std::size_t i = c->first + c->count; i-- > c->first;) {
            const UiElement& e = frame_.elements[i];
            if (!e.layout.screen().Contains(screenPoint)) continue;
            // A handler may have destroyed it since the layout (its memory lasts the frame).
            if (!e.object->handle() || !e.object->activeInHierarchy()) continue;
            for (const auto& comp : e.object->components()) {
                auto* g = dynamic_cast<const Graphic*>(comp.get());
                if (g && g->raycastTarget && g->isActiveAndEnabled()) return e.object;
            }
        }
    }
    return nullptr;
}

UiSystem::Pointer* UiSystem::Find(int id) {
    for (auto& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const UiSystem::Pointer* UiSystem::Find(int id) const {
    return const_cast<UiSystem*>(this)->Find(id);
}

void UiSystem::BeginFrame() {
    // Laid out when a touch first needs it: nothing before that can move the UI, and most
    // frames (every one of a headless run without touches) need none.
    laidOut_ = false;
    pointers_.erase(
        std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.ended; }),
        pointers_.end());
    // A copy: handlers may queue input or load things while this runs.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                // A press whose end never came ends now, before the new one.
                if (Pointer* old = Find(t.fingerId)) Up(*old, t);
                // Find returns the first match, so the old pointer must go before Down adds
                // another with the same id.
                pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                               [&](const Pointer& p) { return p.id == t.fingerId; }),
                                pointers_.end());
                Down(t);
                break;
            case TouchPhase::Moved:
                if (Pointer* p = Find(t.fingerId)) Move(*p, t);
                break;
            case TouchPhase::Stationary:
                if (Pointer* p = Find(t.fingerId)) p->position = t.position;
                break;
            case TouchPhase::Ended:
                // A touch that began and ended between two frames is seen ended only: a tap.
                if (!Find(t.fingerId)) Down(t);
                // Looked up again because Down may just have added it. The ended test keeps a
                // second end in the same frame from sending another up.
                if (Pointer* p = Find(t.fingerId); p && !p->ended) Up(*p, t);
                break;
            case TouchPhase::Canceled:
                // A cancelled press still gets its up, but an unknown finger is ignored here
                // instead of becoming a tap.
                if (Pointer* p = Find(t.fingerId); p && !p->ended) Up(*p, t);
                break;
        }
    }
    // Fingers that vanished without an end (input was reset) are dropped quietly.
    for (Pointer& p : pointers_) {
        bool seen =
            std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.id; });
        // Just marked, with no up sent; the next BeginFrame removes it.
        if (!seen) p.ended = true;
    }
}

void UiSystem::Down(const Touch& t) {
    Pointer p;
    p.id = t.fingerId;
    p.position = p.pressPosition = t.position;
    Object* hit = RaycastFrame(t.position);
    p.overUi = hit != nullptr;
    Object* press = HandlerObject<PointerDownHandler>(hit);
    // Once an object takes the down, the up can go to that object alone. An object with just an up
    // handler is chosen when nothing up the chain handles the down.
    p.press = press ? press : HandlerObject<PointerUpHandler>(hit);
    // Searched separately from the press, so a button inside a draggable panel can take the press
    // while the panel takes the drags.
    p.drag = HandlerObject<DragHandler>(hit);
    // Stored before the handlers run, so PointerPosition and IsPointerOverUi already know this
    // finger inside OnPointerDown.
    pointers_.push_back(p);
    if (!press) return;
    const PointerEventData e = EventFor(p, t, hit);
    Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void UiSystem::Move(Pointer& p, const Touch& t) {
    p.position = t.position;
    // A move without a delta updates the position but sends no drag.
    if (t.deltaPosition == glm::vec2(0.0f)) return;
    Object* drag = p.drag.get();
    if (!drag) return;
    const PointerEventData e = EventFor(p, t, RaycastFrame(t.position));
    Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
}

void UiSystem::Up(Pointer& p, const Touch& t) {
    p.position = t.position;
    // Set before the handlers run, so PointerPosition already returns false for this finger inside
    // OnPointerUp.
    p.ended = true;
    // The target under the finger now may differ from the pressed one or be null; handlers can
    // compare the two to see whether the finger slid off.
    const PointerEventData e = EventFor(p, t, RaycastFrame(t.position));
    Send<PointerUpHandler>(p.press.get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
}

PointerEventData UiSystem::EventFor(const Pointer& p, const Touch& t, Object* over) {
    PointerEventData e;
    e.pointerId = p.id;
    e.position = t.position;
    e.delta = t.deltaPosition;
    e.pressPosition = p.pressPosition;
    e.pointerPress = p.press;
    e.pointerCurrentRaycast = over;
    return e;
}

void UiSystem::EndFrame() {
    // Objects may be gone by the next use: keep no pointers to them between frames.
    frame_.canvases.clear();
    frame_.elements.clear();
    world_.canvases.clear();
    world_.elements.clear();
}

void UiSystem::SceneChanged() {
    // Fingers still down are forgotten without an up, and their later moves find no pointer and
    // send nothing. The canvas list is kept.
    pointers_.clear();
    frame_ = {};
    world_ = {};
}

bool UiSystem::PointerPosition(int pointerId, glm::vec2* position) const {
    const Pointer* p = Find(pointerId);
    if (!p || p->ended) return false;
    *position = p->position;
    return true;
}

bool UiSystem::IsPointerOverUi(int pointerId) {
    // Without an engine or a UiSystem the answer is false, so callers need not test for either.
    if (!Engine::Exists()) return false;
    const UiSystem* ui = Engine::Current().FindSystem<UiSystem>();
    const Pointer* p = ui ? ui->Find(pointerId) : nullptr;
    return p && p->overUi;
}

}  // namespace tv
