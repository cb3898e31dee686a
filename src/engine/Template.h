#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "core/Fault.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace pugi {
class xml_node;
}

namespace Vesk {

/// Templates: what a screen looks like, as XML under the content folder's Templates/ (address "Widget/ItemIcon" is
/// Templates/Widget/ItemIcon.xml). An element is either a built-in element (registered with `RegisterElement`: a node
/// with components, read from the element's attributes) or `<use template="..."/>`, which builds another template
/// in place. The root may name a script (`script="GiftPopupScript"`), a component registered with `VESK_SCRIPT`.
///
/// Instantiating builds the whole tree, then binds every script of it (the template's own and those of templates it
/// uses), then runs `OnCreate` for the active nodes, all inside `Instantiate`. Any name that does not bind, any
/// unknown element or attribute, and any malformed file is reported as a fault that names the file and line.

/// What an element builder is given: the element, and where it came from for messages.
///
/// Builders read attributes through `Attribute` and `Read`, which mark them as read: once the builder returns, any
/// attribute of the element that nobody read is reported as unknown. The common attributes (name, active, position,
/// z, scale, rotation, layer, tag, anchor, pivot, size, offset) are read and applied before the builder runs.
struct ElementContext {
    const pugi::xml_node& element;
    std::string_view file;
    int line;
    /// Reports a fault "file:line: message".
    void Fault(std::string_view message) const;
    /// Handler attributes (tap="OnOpen") are resolved after binding; builders register them here.
    void OnHandler(std::string_view attribute, std::function<void(std::function<void()>)> connect) const;

    /// The attribute's text, or null when the element has none.
    const char* Attribute(std::string_view name) const;
    /// Typed readers: false, with `value` untouched, when the attribute is absent or malformed (a fault).
    /// A pair is "x y" (one number gives both); a flag is "true" or "false".
    bool Read(std::string_view name, std::string& value) const;
    bool Read(std::string_view name, float& value) const;
    bool Read(std::string_view name, int& value) const;
    bool Read(std::string_view name, bool& value) const;
    bool Read(std::string_view name, glm::vec2& value) const;

    struct Marks;
    Marks* marks = nullptr;  // the engine's own: which attributes have been read
    void* scope = nullptr;   // the engine's own: the template the element belongs to
};

using ElementBuilder = std::function<void(Node& node, const ElementContext& context)>;

/// Makes `<name ...>` a built-in element. The builder adds components to the freshly made node and reads attributes.
void RegisterElement(std::string name, ElementBuilder builder);

/// Makes a script component creatable by name from a template.
void RegisterScript(std::string name, std::function<Component&(Node&)> attach);

#define VESK_SCRIPT(Type)                                                                                           \
    static const bool Type##_registered = [] {                                                                      \
        ::Vesk::RegisterScript(#Type,                                                                               \
                               [](::Vesk::Node& node) -> ::Vesk::Component& { return node.AddComponent<Type>(); }); \
        return true;                                                                                                \
    }()

/// Builds the template at `address` under `parent` (null: a root of the active scene). On a missing or broken
/// template it reports a fault and gives an empty node named after the address, so the caller carries on.
Node& Instantiate(std::string_view address, Node* parent = nullptr);

/// The same, giving the root's script component of type T (a fault when it has none).
template <class T>
T& Instantiate(std::string_view address, Node* parent = nullptr) {
    Node& node = Instantiate(address, parent);
    if (T* script = node.GetComponent<T>()) {
        return *script;
    }
    ReportFault("the template '" + std::string(address) + "' has no script of the type asked for");
    return node.AddComponent<T>();  // keeps the caller alive
}

/// Where the templates and everything else are read from.
void SetContentRoot(std::string folder);
const std::string& ContentRoot();

/// Given to a script's `Bind`: ties the template's named nodes and handlers to the script's members.
/// Names are looked up among the nodes of the script's own template (not inside templates it uses, which bind
/// their own scripts), by the `name` attribute.
class Binder {
public:
    /// The node named `name`, or its component T. A missing node or component is a fault.
    void Child(std::string_view name, Ref<Node>& into);
    template <class T>
    void Child(std::string_view name, Ref<T>& into);
    /// Like Child, but absence is allowed.
    template <class T>
    void Optional(std::string_view name, Ref<T>& into);

    /// A handler named in the template (tap="Close"): calls the member function.
    template <class S>
    void Handler(std::string_view name, void (S::*method)());
    /// A handler that starts a routine on the script (the tap is ignored while one started this way still runs).
    template <class S>
    void Routine(std::string_view name, Vesk::Routine<> (S::*method)());
    void Handler(std::string_view name, std::function<void()> handler);

    std::string_view File() const;

private:
    struct State;
    friend Node& Instantiate(std::string_view, Node*);
    explicit Binder(State& state, Component& script);
    Node* NodeNamed(std::string_view name, bool required);
    void MissingComponent(std::string_view name, const char* type);
    State& _state;
    Component& _script;
};

}  // namespace Vesk

#include "engine/Template.inl"  // IWYU pragma: keep
