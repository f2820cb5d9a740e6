/*
 * Builds tree nodes from their class descriptors and checks the result. create() first refuses
 * classes that cannot take a location as first argument, then constructs, counts and checks the
 * node, logging failures in the factory. The validate_ methods are separate checks for callers and
 * are not part of create(). Counts and logged messages belong to one factory, while the validator
 * table, the parameter cache and the default factory slot are shared by the whole process.
 */
#include "models/node_factory.h"

namespace trellan::models {

namespace {

// Class-wide tables: one for the whole process, shared by every factory.
std::map<std::string, Json>& validators_table() {
    // Built on the first call, so it can be used even while other files' static objects are being
    // initialised.
    static std::map<std::string, Json> table;
    return table;
}

// Keyed by descriptor address, so a descriptor must not be a temporary: a later one at the same
// address would get its entry. An empty value records a class without constructor parameters.
std::map<const NodeClass*, std::optional<std::string>>& first_param_table() {
    static std::map<const NodeClass*, std::optional<std::string>> table;
    return table;
}

// Null until a factory is first requested or installed.
std::shared_ptr<ASTNodeFactory>& default_factory_slot() {
    static std::shared_ptr<ASTNodeFactory> slot;
    return slot;
}

}  // namespace

// Describes the abstract base. Its first parameter is node_type, so create() refuses it before
// reaching construct; the throw there covers direct calls. is_instance accepts any node.
const NodeClass& ast_node_class() {
    static const NodeClass c = [] {
        NodeClass d;
        d.name = "ASTNode";
        d.init_params = {"node_type", "location"};
        d.construct = [](const std::optional<SourceLocation>&, const FieldValues&) -> NodePtr {
            throw platform::TypeError("Can't instantiate abstract class ASTNode");
        };
        d.is_instance = [](const ASTNode&) { return true; };
        return d;
    }();
    return c;
}

// --- errors -----------------------------------------------------------

NodeTypeError::NodeTypeError(const std::string& expected_type, const std::string& actual_type)
    : ValidationError(expected_type, "Expected node type " + expected_type + ", got " + actual_type) {}

// With field "name", reason "field is None" and type "AddStatement" the message is "Field 'name'
// validation failed in AddStatement: field is None". Without a type the " in ..." part goes and
// the field name becomes the subject.
FieldValidationError::FieldValidationError(const std::string& field_name, const std::string& reason,
                                           const std::string& node_type)
    : ValidationError(node_type.empty() ? field_name : node_type,
                      "Field '" + field_name + "' validation failed" +
                          (node_type.empty() ? std::string() : " in " + node_type) + ": " + reason) {}

// --- factory ----------------------------------------------------------

void ASTNodeFactory::register_validator(const std::string& node_type, Json validator_config) {
    // Replaces an earlier configuration for the same type, for every factory.
    validators_table()[node_type] = std::move(validator_config);
}

bool ASTNodeFactory::validate_node_type(const ASTNode& node, const NodeClass& expected_type) {
    // is_instance is tested before the call because calling an empty std::function throws
    // bad_function_call. A descriptor without it counts as a mismatch.
    if (expected_type.is_node_class && expected_type.is_instance && expected_type.is_instance(node)) return true;
    throw NodeTypeError(expected_type.name, node.class_name());
}

bool ASTNodeFactory::validate_required_fields(const ASTNode& node, const std::vector<std::string>& required_fields,
                                              const std::string& node_type_name) {
    for (const auto& field : required_fields) {
        std::optional<models::FieldInfo> info = node.field_info(field);
        // A field the node does not know and one it knows but has not set get different messages,
        // so this test must precede the is_none read.
        if (!info) throw FieldValidationError(field, "field does not exist", node_type_name);
        if (info->is_none) throw FieldValidationError(field, "field is None", node_type_name);
    }
    return true;
}

bool ASTNodeFactory::validate_field_types(const ASTNode& node,
                                          const std::vector<std::pair<std::string, FieldType>>& field_types,
                                          const std::string& node_type_name) {
    for (const auto& [field, expected] : field_types) {
        std::optional<models::FieldInfo> info = node.field_info(field);
        // Missing and unset fields pass here; requiring them is the job of
        // validate_required_fields.
        if (!info || info->is_none || expected.parameterised) continue;
        if (!info->is_instance_of(expected.name))
            throw FieldValidationError(field, "expected " + expected.name + ", got " + info->type_name(),
                                       node_type_name);
    }
    return true;
}

NodePtr ASTNodeFactory::create(const NodeClass& node_class, const std::optional<SourceLocation>& location,
                               const FieldValues& fields) {
    // This check and the one on the first parameter stand outside the try block, which keeps their
    // errors out of the log.
    if (!node_class.is_node_class) throw platform::TypeError(node_class.name + " is not an ASTNode subclass");
    auto& cache = first_param_table();
    auto it = cache.find(&node_class);
    // The entry is stored before the parameter is judged, so a refused class is cached as well.
    if (it == cache.end()) {
        std::optional<std::string> first;
        if (!node_class.init_params.empty()) first = node_class.init_params.front();
        it = cache.emplace(&node_class, std::move(first)).first;
    }
    const std::optional<std::string>& first_arg = it->second;
    // An empty optional differs from any text, so a class without parameters is refused too and
    // shown as None.
    if (first_arg != "location") {
        const std::string shown = first_arg ? "'" + *first_arg + "'" : std::string("None");
        throw platform::TypeError(node_class.name + ".__init__ does not take `location` as its first argument (got " +
                                  shown +
                                  "); ASTNodeFactory.create() cannot be used for this class without mis-binding "
                                  "location -- construct it directly instead");
    }
    try {
        if (!node_class.construct) throw platform::TypeError(node_class.name + " cannot be constructed");
        NodePtr node = node_class.construct(location, fields);
        if (!node) throw platform::TypeError(node_class.name + " construction produced no node");
        // Counted before the check: a node that then fails it still raises the count, while a
        // failed construction does not.
        ++creation_count_;
        // Virtual, so a derived factory can apply its own check; throwing from it discards the
        // node and logs the message.
        _validate_created_node(*node);
        return node;
    } catch (const std::exception& e) {
        validation_errors_.emplace_back(e.what());
        // A bare throw keeps the exception's original type, so callers can still catch
        // ValidationError or TypeError.
        throw;
    }
}

void ASTNodeFactory::_validate_created_node(const ASTNode& node) {
    std::optional<models::FieldInfo> loc = node.field_info("location");
    // A constructor may accept an absent location; this is where such a node is rejected.
    if (!loc || loc->is_none) throw ValidationError(node.class_name(), "Node location must be set");
    if (!loc->is_instance_of("SourceLocation"))
        throw ValidationError(node.class_name(), "Node location must be SourceLocation");
    std::optional<models::FieldInfo> type = node.field_info("node_type");
    if (!type || type->is_none || node.node_type.empty())
        throw ValidationError(node.class_name(), "Node type must be set");
}

ASTNode& ASTNodeFactory::with_metadata(ASTNode& node, const Json& metadata) {
    // Metadata that is not a JSON object is ignored without an error.
    if (metadata.is_object())
        for (auto it = metadata.begin(); it != metadata.end(); ++it) node.set_metadata(it.key(), it.value());
    return node;
}

ASTNode& ASTNodeFactory::with_context(ASTNode& node, std::optional<std::string> division_name,
                                      std::optional<std::string> section_name) {
    node.set_division_context(std::move(division_name), std::move(section_name));
    return node;
}

std::string ASTNodeFactory::repr() const {
    // The error figure is the current log length, so it returns to 0 after
    // clear_validation_errors(); the creation count does not.
    return "ASTNodeFactory(created=" + std::to_string(creation_count_) +
           ", errors=" + std::to_string(validation_errors_.size()) + ")";
}

const std::map<std::string, Json>& ASTNodeFactory::node_validators() { return validators_table(); }

// Only looks up and never fills the cache. After create() has refused ast_node_class(), this
// returns "node_type" for it.
std::optional<std::optional<std::string>> ASTNodeFactory::cached_first_init_param(const NodeClass& node_class) {
    auto& cache = first_param_table();
    auto it = cache.find(&node_class);
    if (it == cache.end()) return std::nullopt;
    return it->second;
}

// --- default factory --------------------------------------------------

std::shared_ptr<ASTNodeFactory> get_factory() {
    // Returns shared ownership, so a caller's factory stays alive even if set_factory replaces it
    // meanwhile.
    auto& slot = default_factory_slot();
    if (!slot) slot = std::make_shared<ASTNodeFactory>();
    return slot;
}

void set_factory(std::shared_ptr<ASTNodeFactory> factory) { default_factory_slot() = std::move(factory); }

// Looks up the default factory on each call, so a replacement takes effect at the next node, and
// failures are logged in whichever factory is installed then.
NodePtr create_node(const NodeClass& node_class, const std::optional<SourceLocation>& location,
                    const FieldValues& fields) {
    return get_factory()->create(node_class, location, fields);
}

}  // namespace trellan::models
