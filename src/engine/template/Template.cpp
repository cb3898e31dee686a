/*
 * Turns XML templates into node trees and ties them to their scripts. Instantiate runs two phases.
 * The first walks the XML recursively, creates nodes and collects names, scripts and handler
 * attributes in one Scope per template. The second goes through the finished scopes, lets each
 * script bind by name and connects its handlers. Files, element builders and scripts live in one
 * process-wide registry, so elements and scripts must be registered before a template that uses
 * them is built. Mistakes in a template are reported with file and line, and the build carries on.
 */
#include "engine/Template.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <cxxabi.h>
#include <pugixml.hpp>

#include "core/Fault.h"
#include "engine/UiRectExtensions.h"
#include "engine/scene/World.h"

namespace Vesk {

// --- Files ----------------------------------------------------------------------------------------------------------

namespace {

/// One template file, parsed once and kept by address.
struct TemplateFile {
    std::string path;  // under the content root, for messages
    std::string text;
    // Byte offset at which each line begins, ascending and starting with 0; LineAt searches it.
    std::vector<size_t> lineStarts;
    pugi::xml_document document;
    bool found = false;
    std::string error;  // "line: what", when it does not parse

    int LineAt(ptrdiff_t offset) const {
        const auto after = std::ranges::upper_bound(lineStarts, static_cast<size_t>(offset));
        return static_cast<int>(after - lineStarts.begin());
    }
};

struct Registry {
    std::string contentRoot;
    // Also remembers files that were missing or malformed. Pointers are shared, so a build keeps
    // its file even if the cache is cleared meanwhile.
    std::unordered_map<std::string, std::shared_ptr<TemplateFile>> files;
    std::map<std::string, ElementBuilder, std::less<>> elements;
    std::map<std::string, std::function<Component&(Node&)>, std::less<>> scripts;
};

Registry& TheRegistry() {
    // Made on first use and never deleted, so it can be reached from static initialisers and until
    // the program ends.
    static auto* const registry = [] {
        auto* made = new Registry();
        // A plain node needs nothing beyond the common attributes. The empty builder is there so
        // that the tag counts as known.
        made->elements.emplace("node", [](Node& /*node*/, const ElementContext& /*context*/) {});
        return made;
    }();
    return *registry;
}

// Never returns null: the caller looks at `found` and `error`. Failures are cached too, so a file
// added later is not noticed until SetContentRoot clears the cache.
std::shared_ptr<TemplateFile> Load(std::string_view address) {
    Registry& registry = TheRegistry();
    const std::string key(address);
    if (const auto found = registry.files.find(key); found != registry.files.end()) {
        return found->second;
    }
    auto file = std::make_shared<TemplateFile>();
    file->path = "Templates/" + key + ".xml";
    const std::string fullPath = registry.contentRoot.empty() ? file->path : registry.contentRoot + "/" + file->path;
    std::ifstream stream(fullPath, std::ios::binary);
    if (stream) {
        file->found = true;
        std::ostringstream buffer;
        buffer << stream.rdbuf();
        file->text = buffer.str();
        file->lineStarts.push_back(0);
        for (size_t i = 0; i < file->text.size(); ++i) {
            if (file->text[i] == '\n') {
                file->lineStarts.push_back(i + 1);
            }
        }
        // The encoding is stated rather than detected, so the parser's offsets count the same
        // bytes as `lineStarts`.
        const pugi::xml_parse_result result =
            file->document.load_buffer(file->text.data(), file->text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            file->error = std::to_string(file->LineAt(result.offset)) + ": malformed XML: " + result.description();
        } else if (!file->document.document_element()) {
            file->error = "1: no root element";
        }
    }
    registry.files.emplace(key, file);
    return file;
}

// --- Building -------------------------------------------------------------------------------------------------------

struct HandlerRequest {
    std::string handler;  // the name the template gives
    std::string attribute;
    int line = 0;
    // Supplied by the element's builder; ConnectHandlers calls it with the script's function once
    // that is known.
    std::function<void(std::function<void()>)> connect;
};

struct NamedNode {
    Ref<Node> node;
    int line = 0;
};

/// One template being built: the outer one or one it uses. Names and handlers belong to the template that holds them.
struct Scope {
    std::shared_ptr<TemplateFile> file;
    // Names are unique within one template only, so a used template may repeat a name of its user.
    std::map<std::string, NamedNode, std::less<>> named;
    std::vector<HandlerRequest> handlers;
    // Stays empty when the root names no script or an unknown one.
    Ref<Component> script;
    std::string scriptName;
    // Stands in as the line for faults about the script, which have no element of their own.
    int rootLine = 0;
};

struct Build {
    std::vector<std::unique_ptr<Scope>> scopes;  // in the order they finished: used templates before their users
    std::vector<std::string> stack;              // addresses under construction, to catch a template using itself
};

}  // namespace

// Holds the document's own name pointers for the attributes that were asked for. CheckAttributes
// compares addresses, not text, so only pointers from `attribute.name()` may be added here.
struct ElementContext::Marks {
    std::vector<const char*> read;
};

namespace {

// The context carries its scope as an untyped pointer, which BuildElement sets. A context made
// without one must not come here.
Scope& ScopeOf(const ElementContext& context) {
    return *static_cast<Scope*>(context.scope);
}

// The standard parser accepts neither leading spaces nor a plus sign, so both are removed first.
// The number must then fill the rest: "+1.5" gives 1.5, while "1.5px" fails. On failure `value`
// may already have been changed, so callers parse into a local.
bool ParseFloat(std::string_view text, float& value) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Runs of spaces and commas count as one separator, so "1, 2,,3" gives three words. The results
// are views into `text` and last no longer than it does.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && (text[start] == ' ' || text[start] == ',')) {
            ++start;
        }
        size_t end = start;
        while (end < text.size() && text[end] != ' ' && text[end] != ',') {
            ++end;
        }
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end;
    }
    return words;
}

// Fails on empty text as well as on a bad word. How many numbers are acceptable is left to the
// caller.
bool ParseFloats(std::string_view text, std::vector<float>& values) {
    values.clear();
    for (const std::string_view word : Words(text)) {
        float value = 0.0F;
        if (!ParseFloat(word, value)) {
            return false;
        }
        values.push_back(value);
    }
    return !values.empty();
}

struct NamedPoint {
    std::string_view name;
    glm::vec2 point;
};

// The origin is the bottom left and y grows upwards, so "top" is (0.5, 1).
constexpr NamedPoint NAMED_POINTS[] = {
    {"top-left", {0.0F, 1.0F}},    {"top", {0.5F, 1.0F}},    {"top-right", {1.0F, 1.0F}},
    {"left", {0.0F, 0.5F}},        {"center", {0.5F, 0.5F}}, {"right", {1.0F, 0.5F}},
    {"bottom-left", {0.0F, 0.0F}}, {"bottom", {0.5F, 0.0F}}, {"bottom-right", {1.0F, 0.0F}},
};

const glm::vec2* NamedPointOf(std::string_view name) {
    for (const NamedPoint& each : NAMED_POINTS) {
        if (each.name == name) {
            return &each.point;
        }
    }
    return nullptr;
}

/// The attributes every element takes.
void ApplyCommon(Node& node, const ElementContext& context) {
    Scope& scope = ScopeOf(context);
    std::string name;
    if (context.Read("name", name)) {
        node.SetName(name);
        // The first element keeps the name; a later one is reported and cannot be bound.
        if (scope.named.contains(name)) {
            context.Fault("the name '" + name + "' is used twice in this template");
        } else {
            scope.named.emplace(name, NamedNode{Ref<Node>(node), context.line});
        }
    }
    bool active = true;
    // Only false is acted on. On a `<use>`, active="true" therefore does not switch on a root that
    // its own template turned off.
    if (context.Read("active", active) && !active) {
        node.SetActive(false);
    }
    if (const char* text = context.Attribute("position")) {
        std::vector<float> values;
        if (!ParseFloats(text, values) || values.size() < 2 || values.size() > 3) {
            context.Fault(R"(position is "x y" or "x y z")");
        } else {
            // Two numbers also reset z to 0.
            node.transform.position = {values[0], values[1], values.size() == 3 ? values[2] : 0.0F};
        }
    }
    float number = 0.0F;
    // Read after position so that it wins: position="1 2 3" with z="5" ends at z 5.
    if (context.Read("z", number)) {
        node.transform.position.z = number;
    }
    if (context.Read("rotation", number)) {
        node.transform.rotation = number;
    }
    glm::vec2 pair(1.0F);
    // A single number scales both axes alike: "2" gives (2, 2).
    if (context.Read("scale", pair)) {
        node.transform.scale = pair;
    }
    int layer = 0;
    if (context.Read("layer", layer)) {
        node.layer = layer;
    }
    // The result can be ignored because Read leaves the tag alone when the attribute is absent.
    context.Read("tag", node.tag);

    // The UI rectangle. A node under a rectangle has one too.
    const char* anchor = context.Attribute("anchor");
    const char* pivot = context.Attribute("pivot");
    const char* size = context.Attribute("size");
    const char* offset = context.Attribute("offset");
    const bool parentHasRect = node.Parent() != nullptr && node.Parent()->rect;
    // Scene nodes leave here, before the Rect() call, so they are not given a rectangle they did
    // not ask for.
    if (anchor == nullptr && pivot == nullptr && size == nullptr && offset == nullptr && !parentHasRect) {
        return;
    }
    UiRect& rect = node.Rect();
    if (anchor != nullptr) {
        std::vector<float> values;
        // Both anchors go to opposite corners with no extra size, so the rectangle matches its
        // parent. A size attribute, read further down, replaces that zero.
        if (std::string_view(anchor) == "stretch") {
            rect.anchorMin = glm::vec2(0.0F);
            rect.anchorMax = glm::vec2(1.0F);
            rect.sizeDelta = glm::vec2(0.0F);
        } else if (const glm::vec2* point = NamedPointOf(anchor)) {
            // A named point moves the pivot as well: "top-right" sets both anchors and the pivot
            // to (1, 1). The numeric forms leave the pivot alone.
            rect.anchorMin = rect.anchorMax = rect.pivot = *point;
        } else if (ParseFloats(anchor, values) && (values.size() == 2 || values.size() == 4)) {
            // Four numbers are two corners: "0 0 1 0.5" spans the full width and the lower half.
            // Two numbers put both anchors on the same point.
            rect.anchorMin = {values[0], values[1]};
            rect.anchorMax = values.size() == 4 ? glm::vec2(values[2], values[3]) : rect.anchorMin;
        } else {
            context.Fault(R"(anchor is a corner or side name, "stretch", "x y" or "minX minY maxX maxY")");
        }
    }
    // Must come after the anchor, so that an explicit pivot replaces the one a named anchor has
    // set.
    if (pivot != nullptr) {
        if (const glm::vec2* point = NamedPointOf(pivot)) {
            rect.pivot = *point;
        } else {
            context.Read("pivot", rect.pivot);
        }
    }
    if (size != nullptr) {
        context.Read("size", rect.sizeDelta);
    }
    if (offset != nullptr) {
        context.Read("offset", rect.anchoredPosition);
    }
}

// Reports each attribute that nobody asked for, which catches misspellings. It has to run after
// the last reader of the element, or valid attributes would be reported. The second copy of a
// repeated attribute is reported too, since lookups stop at the first.
void CheckAttributes(const ElementContext& context) {
    for (const pugi::xml_attribute attribute : context.element.attributes()) {
        const auto& read = context.marks->read;
        if (std::ranges::find(read, attribute.name()) == read.end()) {
            context.Fault(std::string("unknown attribute '") + attribute.name() + "' on <" + context.element.name() +
                          ">");
        }
    }
}

// Declared ahead because the two functions call each other: a `<use>` inside an element builds
// another template.
Node* BuildTemplate(Build& build, std::string_view address, Node* parent, const ElementContext* site);

// Builds one element and everything below it, and returns a node even when the element is faulty.
// The order is fixed: common attributes, the element's builder, the script, the attribute check,
// then the children.
Node* BuildElement(Build& build, Scope& scope, const pugi::xml_node& element, Node* parent, bool isRoot) {
    // The marks and the context live only for this call, so a builder must not hold on to the
    // context.
    ElementContext::Marks marks;
    const ElementContext context{element, scope.file->path, scope.file->LineAt(element.offset_debug()), &marks, &scope};
    const std::string_view tag = element.name();
    Registry& registry = TheRegistry();

    // Handled before any node is made, because the used template's root becomes this element's
    // node.
    if (tag == "use") {
        const char* address = context.Attribute("template");
        Node* node = nullptr;
        if (address == nullptr) {
            context.Fault("<use> needs a template");
        } else {
            node = BuildTemplate(build, address, parent, &context);
        }
        if (node == nullptr) {
            // An empty node takes the place of a template that could not be built, so this
            // element's name and position still apply and bindings to it still work.
            node = &Node::Create(address != nullptr ? address : "use", parent);
        }
        // Applied after the used template has set up its root, so the attributes given here win: a
        // root at "0 0" used with position="3 4" ends at (3, 4). The name goes into the using
        // template's scope, and the inner scope keeps its own.
        ApplyCommon(*node, context);
        CheckAttributes(context);
        if (element.find_child([](const pugi::xml_node& child) { return child.type() == pugi::node_element; })) {
            context.Fault("<use> takes no children");
        }
        return node;
    }

    // The tag serves as the node's name until a name attribute replaces it.
    Node& node = Node::Create(std::string(tag), parent);
    // Comes before the builder, which can thus rely on the transform and rectangle being set.
    ApplyCommon(node, context);
    if (const auto builder = registry.elements.find(tag); builder != registry.elements.end()) {
        builder->second(node, context);
    } else {
        // The node stays as a plain one and its children are still built, so one bad tag does not
        // hide faults further down.
        context.Fault("unknown element <" + std::string(tag) + ">");
    }
    // Only the root may carry a script. Elsewhere nothing in this function reads the attribute, so
    // the check below reports it unless the element's builder uses it.
    if (isRoot) {
        scope.rootLine = context.line;
        if (const char* script = context.Attribute("script")) {
            if (const auto attach = registry.scripts.find(std::string_view(script)); attach != registry.scripts.end()) {
                // The script is attached before the children exist; it gets to them later, in
                // Bind.
                scope.script = &attach->second(node);
                scope.scriptName = script;
            } else {
                context.Fault("unknown script '" + std::string(script) + "'");
            }
        }
    }
    // Tested after the builder has run, so a rectangle that the builder added counts too.
    if (node.rect && element.attribute("position")) {
        context.Fault("a UI node is placed with offset, not position");
    }
    CheckAttributes(context);
    // Children share this scope, so their names and handlers belong to the same template. Text and
    // comments are passed over.
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_element) {
            BuildElement(build, scope, child, &node, false);
        }
    }
    return &node;
}

// Returns null when the file is missing, malformed or already under construction; the caller then
// supplies an empty node. `site` is the `<use>` element, or null for the outermost template.
Node* BuildTemplate(Build& build, std::string_view address, Node* parent, const ElementContext* site) {
    const std::string where = site != nullptr ? std::string(site->file) + ":" + std::to_string(site->line) + ": " : "";
    const auto file = Load(address);
    if (!file->found) {
        ReportFault(where + "missing template '" + std::string(address) + "' (" + file->path + ")");
        return nullptr;
    }
    if (!file->error.empty()) {
        ReportFault(file->path + ":" + file->error);
        return nullptr;
    }
    // The stack holds only templates still being built. Using the same one twice side by side is
    // fine; A using B using A is stopped here, before it recurses without end.
    if (std::ranges::find(build.stack, address) != build.stack.end()) {
        ReportFault(where + "the template '" + std::string(address) + "' uses itself");
        return nullptr;
    }
    build.stack.emplace_back(address);
    auto scope = std::make_unique<Scope>();
    scope->file = file;
    Node* root = BuildElement(build, *scope, file->document.document_element(), parent, true);
    build.stack.pop_back();
    // Added only once its content is complete. Used templates were added during the call above,
    // which gives the order that binding depends on.
    build.scopes.push_back(std::move(scope));
    return root;
}

}  // namespace

// --- Element context ------------------------------------------------------------------------------------------------

void ElementContext::Fault(std::string_view message) const {
    ReportFault(std::string(file) + ":" + std::to_string(line) + ": " + std::string(message));
}

// Returns null for an absent attribute and an empty text for one that is present but empty. The
// text belongs to the parsed document.
const char* ElementContext::Attribute(std::string_view name) const {
    for (const pugi::xml_attribute attribute : element.attributes()) {
        if (name == attribute.name()) {
            // Marked as soon as it is found, before its value is judged, so a bad value is
            // reported once and not also as an unknown attribute.
            if (marks != nullptr) {
                marks->read.push_back(attribute.name());
            }
            return attribute.value();
        }
    }
    return nullptr;
}

// All Read overloads keep the same contract: `value` changes only when the result is true, so a
// caller can preset its default.
bool ElementContext::Read(std::string_view name, std::string& value) const {
    const char* text = Attribute(name);
    if (text == nullptr) {
        return false;
    }
    value = text;
    return true;
}

bool ElementContext::Read(std::string_view name, float& value) const {
    const char* text = Attribute(name);
    if (text == nullptr) {
        return false;
    }
    float parsed = 0.0F;
    if (!ParseFloat(text, parsed)) {
        Fault(std::string(name) + " is a number, not \"" + text + "\"");
        return false;
    }
    value = parsed;
    return true;
}

bool ElementContext::Read(std::string_view name, int& value) const {
    const char* text = Attribute(name);
    if (text == nullptr) {
        return false;
    }
    const std::string_view view(text);
    int parsed = 0;
    // Takes plain digits with an optional minus. "+12", "1.5", surrounding spaces and numbers too
    // large for an int are all faults.
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), parsed);
    if (error != std::errc() || end != view.data() + view.size()) {
        Fault(std::string(name) + " is a whole number, not \"" + text + "\"");
        return false;
    }
    value = parsed;
    return true;
}

bool ElementContext::Read(std::string_view name, bool& value) const {
    const char* text = Attribute(name);
    if (text == nullptr) {
        return false;
    }
    const std::string_view view(text);
    if (view != "true" && view != "false") {
        Fault(std::string(name) + " is true or false, not \"" + text + "\"");
        return false;
    }
    value = view == "true";
    return true;
}

bool ElementContext::Read(std::string_view name, glm::vec2& value) const {
    const char* text = Attribute(name);
    if (text == nullptr) {
        return false;
    }
    std::vector<float> values;
    if (!ParseFloats(text, values) || values.size() > 2) {
        Fault(std::string(name) + R"( is "x y", not ")" + text + "\"");
        return false;
    }
    // One number fills both parts: "3" gives (3, 3), and "1,2" gives (1, 2).
    value = values.size() == 1 ? glm::vec2(values[0]) : glm::vec2(values[0], values[1]);
    return true;
}

// Only records the request. The script's functions are not known while the tree is being built, so
// the connection waits for Bind.
void ElementContext::OnHandler(std::string_view attribute, std::function<void(std::function<void()>)> connect) const {
    const char* handler = Attribute(attribute);
    if (handler == nullptr) {
        return;
    }
    ScopeOf(*this).handlers.push_back({handler, std::string(attribute), line, std::move(connect)});
}

// --- Registration and content root ----------------------------------------------------------------------------------

void RegisterElement(std::string name, ElementBuilder builder) {
    // A later registration under the same name replaces the earlier one, the built-in "node"
    // included. Nodes already built are not touched.
    TheRegistry().elements.insert_or_assign(std::move(name), std::move(builder));
}

void RegisterScript(std::string name, std::function<Component&(Node&)> attach) {
    TheRegistry().scripts.insert_or_assign(std::move(name), std::move(attach));
}

void SetContentRoot(std::string folder) {
    Registry& registry = TheRegistry();
    registry.contentRoot = std::move(folder);
    // The same address now leads to a different file, so everything loaded or found missing under
    // the old root is forgotten.
    registry.files.clear();
}

const std::string& ContentRoot() {
    return TheRegistry().contentRoot;
}

// --- Binding --------------------------------------------------------------------------------------------------------

struct Binder::State {
    Scope* scope = nullptr;
    // Filled by the script during Bind and then matched against the template's handler attributes.
    std::map<std::string, std::function<void()>, std::less<>> handlers;
};

Binder::Binder(State& state, Component& script) : _state(state), _script(script) {}

std::string_view Binder::File() const {
    return _state.scope->file->path;
}

// Sees only the names of the script's own template. A node inside a used template cannot be found,
// but the `<use>` element can, by the name given to it there.
Node* Binder::NodeNamed(std::string_view name, bool required) {
    Scope& scope = *_state.scope;
    if (const auto found = scope.named.find(name); found != scope.named.end()) {
        return found->second.node.Get();
    }
    if (required) {
        ReportFault(scope.file->path + ":" + std::to_string(scope.rootLine) + ": " + scope.scriptName + " binds '" +
                    std::string(name) + "', which the template does not name");
    }
    return nullptr;
}

// Leaves `into` unchanged when the name is missing, which NodeNamed has reported by then.
void Binder::Child(std::string_view name, Ref<Node>& into) {
    if (Node* node = NodeNamed(name, true)) {
        into = node;
    }
}

void Binder::MissingComponent(std::string_view name, const char* type) {
    const Scope& scope = *_state.scope;
    const auto found = scope.named.find(name);
    // Points at the named element where there is one, otherwise at the root.
    const int line = found != scope.named.end() ? found->second.line : scope.rootLine;
    int status = 0;
    // Turns the compiler's type name into a readable one in memory that the caller must free. If
    // that fails, the raw name is used.
    char* readable = abi::__cxa_demangle(type, nullptr, nullptr, &status);
    const std::string typeName = status == 0 && readable != nullptr ? readable : type;
    std::free(readable);  // NOLINT(cppcoreguidelines-no-malloc): the demangler's own allocation
    ReportFault(scope.file->path + ":" + std::to_string(line) + ": '" + std::string(name) + "' has no component " +
                typeName + " for " + scope.scriptName);
}

void Binder::Handler(std::string_view name, std::function<void()> handler) {
    // Emplace does not overwrite, so the first function bound under a name stays in use.
    if (!_state.handlers.emplace(std::string(name), std::move(handler)).second) {
        ReportFault(std::string(File()) + ":" + std::to_string(_state.scope->rootLine) + ": the handler '" +
                    std::string(name) + "' is bound twice");
    }
}

namespace {

/// Ties the template's handler attributes to what the script bound, both ways: an attribute without a handler and a
/// handler that no attribute names are both faults.
void ConnectHandlers(Scope& scope, const std::map<std::string, std::function<void()>, std::less<>>& handlers) {
    // Views of the map's keys, which stay valid because the map does not change here.
    std::vector<std::string_view> used;
    for (HandlerRequest& request : scope.handlers) {
        const auto found = handlers.find(request.handler);
        if (found == handlers.end()) {
            ReportFault(scope.file->path + ":" + std::to_string(request.line) + ": " + request.attribute + "=\"" +
                        request.handler + "\" names no handler of " +
                        (scope.scriptName.empty() ? std::string("the template (it has no script)") : scope.scriptName));
            continue;
        }
        used.push_back(found->first);
        // Several attributes may name the same handler; each one gets its own copy of the
        // function.
        request.connect(found->second);
    }
    for (const auto& [name, handler] : handlers) {
        if (std::ranges::find(used, name) == used.end()) {
            ReportFault(scope.file->path + ":" + std::to_string(scope.rootLine) + ": " + scope.scriptName +
                        " binds the handler '" + name + "', which no element names");
        }
    }
}

}  // namespace

// Always returns a live node, an empty one if the template failed. Faults are reported rather than
// thrown.
Node& Instantiate(std::string_view address, Node* parent) {
    // Holds back activation until EndBuild. The two must stay paired, which is why exceptions from
    // building and binding are caught in between.
    World::BeginBuild();
    Build build;
    Node* root = nullptr;
    try {
        root = BuildTemplate(build, address, parent, nullptr);
    } catch (const std::exception& error) {
        ReportFault("building the template '" + std::string(address) + "' threw: " + error.what());
    }
    // Covers both a template that could not be loaded and a build that threw.
    if (root == nullptr) {
        root = &Node::Create(std::string(address), parent);
    }
    // Script code runs in Bind and in EndBuild and may destroy the root. The raw pointer would not
    // show that; the reference does.
    const Ref<Node> rootRef(root);
    // Used templates come first, so by the time an outer script binds, the scripts inside it are
    // already bound.
    for (const auto& scope : build.scopes) {
        Binder::State state;
        state.scope = scope.get();
        if (Component* script = scope->script.Get()) {
            Binder binder(state, *script);
            // An exception ends this script's binding only. Handlers it bound before the throw are
            // still connected below.
            try {
                script->Bind(binder);
            } catch (const std::exception& error) {
                ReportFault(scope->file->path + ": " + scope->scriptName + "::Bind threw: " + error.what());
            }
        }
        // Runs without a script too, so handler attributes in a template that has none are
        // reported.
        ConnectHandlers(*scope, state.handlers);
    }
    World::EndBuild();  // OnCreate for the active nodes, with everything bound
    // The root did not survive its scripts, so the caller gets a new empty node instead of a
    // dangling reference.
    if (!rootRef) {
        return Node::Create(std::string(address), parent);
    }
    return *root;
}

}  // namespace Vesk
