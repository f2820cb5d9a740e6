// Validated construction of tree nodes, the factory's errors and the
// process-wide default factory.
//
// C++ has no class objects to inspect, so each node class describes itself
// with a NodeClass: its name, whether it is a node class, its constructor's
// parameter names and a function that constructs it from a location and named
// field values. A class whose constructor takes only the location registers
// with one line:
//
//     // add_statement.h
//     static const models::NodeClass& node_class();
//     // add_statement.cpp
//     const models::NodeClass& AddStatement::node_class() {
//         static const auto c = models::make_node_class<AddStatement>("AddStatement");
//         return c;
//     }
//
// and is then built with `models::create_node<AddStatement>(location)`.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "models/parse_error.h"
#include "models/ast_node.h"
#include "models/source_location.h"
#include "platform/errors.h"

namespace trellan::models {

using models::ASTNode;
using models::NodePtr;
using models::SourceLocation;
using platform::Json;

// Named field values of a create() call, in the order given.
using FieldValues = std::vector<std::pair<std::string, std::any>>;

// Run-time description of one class of tree nodes. Descriptors live for the
// whole process (function-local statics): the factory keys its class-wide
// tables by their address.
struct NodeClass {
    std::string name;            // "AddStatement"
    bool is_node_class = true;   // ASTNode or derived from it
    // Constructor parameters after the object itself, in declaration order
    // (the inherited constructor's when the class has none of its own).
    std::vector<std::string> init_params;
    // Builds an instance from the first positional value and the named values.
    std::function<NodePtr(const std::optional<SourceLocation>&, const FieldValues&)> construct;
    // True when the node is of this class or one derived from it.
    std::function<bool(const ASTNode&)> is_instance;
};

// A descriptor for T, whose constructor is T(std::optional<SourceLocation>)
// (or takes a SourceLocation). A named field value makes the construction
// fail as a constructor does that takes no such parameter.
template <class T>
NodeClass make_node_class(std::string name) {
    NodeClass c;
    c.name = name;
    c.init_params = {"location"};
    c.construct = [name](const std::optional<SourceLocation>& location, const FieldValues& fields) -> NodePtr {
        if (!fields.empty())
            throw platform::TypeError(name + ".__init__() got an unexpected keyword argument '" +
                                      fields.front().first + "'");
        if constexpr (std::is_constructible_v<T, std::optional<SourceLocation>>) {
            return std::make_unique<T>(location);
        } else {
            if (!location) throw platform::TypeError(name + ".__init__() requires a location");
            return std::make_unique<T>(*location);
        }
    };
    c.is_instance = [](const ASTNode& n) { return dynamic_cast<const T*>(&n) != nullptr; };
    return c;
}

// The descriptor of ASTNode itself, whose constructor takes the node type first.
const NodeClass& ast_node_class();

// A field's expected type for validate_field_types: a class name, or a
// parameterised type (such as a list of texts), which is never checked.
struct FieldType {
    std::string name;
    bool parameterised = false;
};

// The expected class was not the node's: subject the expected class name.
class NodeTypeError : public ValidationError {
public:
    NodeTypeError(const std::string& expected_type, const std::string& actual_type);
};

// A required field missing or none, or a field of the wrong type.
class FieldValidationError : public ValidationError {
public:
    FieldValidationError(const std::string& field_name, const std::string& reason,
                         const std::string& node_type = "");
};

class ASTNodeFactory {
public:
    ASTNodeFactory() = default;
    virtual ~ASTNodeFactory() = default;

    void register_validator(const std::string& node_type, Json validator_config);
    // True, or NodeTypeError.
    bool validate_node_type(const ASTNode& node, const NodeClass& expected_type);
    // True, or FieldValidationError at the first field that is missing or none.
    bool validate_required_fields(const ASTNode& node, const std::vector<std::string>& required_fields,
                                  const std::string& node_type_name = "");
    // True, or FieldValidationError at the first present, non-none field of
    // the wrong type.
    bool validate_field_types(const ASTNode& node, const std::vector<std::pair<std::string, FieldType>>& field_types,
                              const std::string& node_type_name = "");

    // Checks the class, constructs the node, counts it and checks it. Type
    // errors of the class checks are neither counted nor logged; any later
    // failure is logged (its message) and passed on unchanged.
    NodePtr create(const NodeClass& node_class, const std::optional<SourceLocation>& location,
                   const FieldValues& fields = {});
    // Location and node type set, or ValidationError.
    virtual void _validate_created_node(const ASTNode& node);

    ASTNode& with_metadata(ASTNode& node, const Json& metadata);
    ASTNode& with_context(ASTNode& node, std::optional<std::string> division_name,
                          std::optional<std::string> section_name = std::nullopt);

    long get_creation_count() const { return creation_count_; }
    std::vector<std::string> get_validation_errors() const { return validation_errors_; }
    void clear_validation_errors() { validation_errors_.clear(); }
    // "ASTNodeFactory(created=0, errors=0)"
    std::string repr() const;

    // Class-wide tables, shared by every factory.
    static const std::map<std::string, Json>& node_validators();
    // The cached first constructor parameter of a class: nullopt when the
    // class was never asked for; an empty inner value for "none".
    static std::optional<std::optional<std::string>> cached_first_init_param(const NodeClass& node_class);

private:
    long creation_count_ = 0;
    std::vector<std::string> validation_errors_;
};

// The default factory, made on first use.
std::shared_ptr<ASTNodeFactory> get_factory();
// Installs `factory` as it is; null empties the slot (the next use makes a fresh one).
void set_factory(std::shared_ptr<ASTNodeFactory> factory);
// create() on the default factory.
NodePtr create_node(const NodeClass& node_class, const std::optional<SourceLocation>& location,
                    const FieldValues& fields = {});

// Typed form for classes that describe themselves with T::node_class().
template <class T>
std::unique_ptr<T> create_node(const std::optional<SourceLocation>& location, const FieldValues& fields = {}) {
    NodePtr n = create_node(T::node_class(), location, fields);
    return std::unique_ptr<T>(static_cast<T*>(n.release()));
}

}  // namespace trellan::models
