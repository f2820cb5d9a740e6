/*
 * Exercises the AST node factory: creating nodes, checking them, counting and logging, and the
 * process-wide default factory. Small node classes and hand-built class descriptors stand for one
 * outcome each, such as a usable class, one with no parameters, or one whose constructor throws. A
 * create call passes through class checks, then construction, then checks on the finished node,
 * and the tests pin which stage raises the count and which adds to the error log. The default
 * factory is shared state, so its test resets it before reading any count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "models/node_factory.h"
#include "platform/errors.h"

using namespace trellan::models;
using trellan::models::FieldInfo;
using trellan::platform::TypeError;

namespace {

// A statement-like node built from its location only.
class AddStatement : public ASTNode {
public:
    // "Statement" is the node type handed to the base, kept apart from the class name. Type
    // mismatch messages quote the class name, while validators are registered under the node type.
    explicit AddStatement(std::optional<SourceLocation> location) : ASTNode("Statement", location) {}
    std::string class_name() const override { return "AddStatement"; }
    Json to_dict() const override { return Json::object(); }
    // Gives the checks three answers. "targets" is described as a list with no member behind it,
    // "giving" counts as none until it is set, and other names go to the base, which is how
    // "location" and "node_type" are found.
    std::optional<FieldInfo> field_info(std::string_view name) const override {
        if (name == "targets") return FieldInfo::of({"list"});
        if (name == "giving") return giving ? FieldInfo::of({"str"}) : FieldInfo::none();
        return ASTNode::field_info(name);
    }
    std::optional<std::string> giving;

    // The descriptor is built on first use and lives in a local static, so each call returns a
    // reference to the same object.
    static const NodeClass& node_class() {
        static const auto c = make_node_class<AddStatement>("AddStatement");
        return c;
    }
};

// Inherits AddStatement's constructor.
class AddCorrStatement : public AddStatement {
public:
    using AddStatement::AddStatement;
    std::string class_name() const override { return "AddCorrStatement"; }
    static const NodeClass& node_class() {
        static const auto c = make_node_class<AddCorrStatement>("AddCorrStatement");
        return c;
    }
};

// A node whose node type is empty once built.
class Untyped : public ASTNode {
public:
    // The empty node type lets construction succeed and leaves the failure to the check on the
    // finished node.
    explicit Untyped(std::optional<SourceLocation> location) : ASTNode("", location) {}
    std::string class_name() const override { return "Untyped"; }
    Json to_dict() const override { return Json::object(); }
};

const NodeClass& untyped_class() {
    static const auto c = make_node_class<Untyped>("Untyped");
    return c;
}

// A class whose constructor takes no parameters.
const NodeClass& no_param_class() {
    static const NodeClass c = [] {
        // Borrows the descriptor made for Untyped and empties its parameter list. With no first
        // parameter to name, the factory's message says "got None".
        NodeClass d = make_node_class<Untyped>("NoParams");
        d.init_params = {};
        return d;
    }();
    return c;
}

const NodeClass& source_location_class() {
    // The list starts with "line", not "location", yet the test expects the "not an ASTNode
    // subclass" message. The subclass check must therefore come before the first-parameter check.
    static const NodeClass c{"SourceLocation", false, {"line", "column", "length"}, nullptr, nullptr};
    return c;
}

// A constructor that takes a named field and rejects bad values itself.
const NodeClass& picky_class() {
    static const NodeClass c = [] {
        NodeClass d = make_node_class<AddStatement>("Picky");
        // "location" has to stay first, or create would refuse the class before calling the lambda
        // below.
        d.init_params = {"location", "giving"};
        d.construct = [](const std::optional<SourceLocation>& loc, const FieldValues& fields) -> NodePtr {
            auto n = std::make_unique<AddStatement>(loc);
            for (const auto& [k, v] : fields) {
                if (k != "giving") throw TypeError("Picky.__init__() got an unexpected keyword argument '" + k + "'");
                // The cast needs exactly a std::string, so callers wrap their literals. A bare
                // literal would be held as a character pointer and throw std::bad_any_cast
                // instead.
                n->giving = std::any_cast<std::string>(v);
                // The node is still owned by the unique_ptr here, so throwing releases it.
                if (n->giving->empty()) throw trellan::platform::ValueError("giving must not be empty");
            }
            return n;
        };
        return d;
    }();
    return c;
}

}  // namespace

// With a node type given, the subject is that type and the text gains "in AddStatement". Without
// one, the subject falls back to the field name.
TEST(FactoryErrors, SubjectsAndMessages) {
    FieldValidationError with_type("location", "field is None", "AddStatement");
    EXPECT_EQ(with_type.subject(), "AddStatement");
    EXPECT_STREQ(with_type.what(), "Field 'location' validation failed in AddStatement: field is None");
    FieldValidationError without("location", "field is None");
    EXPECT_EQ(without.subject(), "location");
    EXPECT_STREQ(without.what(), "Field 'location' validation failed: field is None");
    NodeTypeError nt("AddStatement", "SourceLocation");
    EXPECT_EQ(nt.subject(), "AddStatement");
    EXPECT_STREQ(nt.what(), "Expected node type AddStatement, got SourceLocation");
    const ValidationError& base = nt;  // both derive from ValidationError
    EXPECT_EQ(base.message(), "Expected node type AddStatement, got SourceLocation");
}

TEST(Factory, NewFactoryAndSuccessfulCreate) {
    ASTNodeFactory f;
    EXPECT_EQ(f.repr(), "ASTNodeFactory(created=0, errors=0)");
    EXPECT_EQ(f.get_creation_count(), 0);
    EXPECT_TRUE(f.get_validation_errors().empty());
    NodePtr n = f.create(AddStatement::node_class(), SourceLocation(3, 12));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->class_name(), "AddStatement");
    EXPECT_EQ(n->location, SourceLocation(3, 12));
    EXPECT_EQ(f.get_creation_count(), 1);
    // The outer optional tells whether the class has a cache entry, the inner one whether its
    // constructor has a first parameter at all.
    EXPECT_EQ(ASTNodeFactory::cached_first_init_param(AddStatement::node_class()),
              std::optional<std::optional<std::string>>(std::string("location")));
}

TEST(Factory, ClassChecksAreNeitherCountedNorLogged) {
    ASTNodeFactory f;
    try {
        // The base class takes node_type first, so a location passed in that place would bind to
        // the wrong parameter. The factory refuses before constructing anything.
        f.create(ast_node_class(), SourceLocation(1, 1));
        FAIL();
    } catch (const TypeError& e) {
        EXPECT_STREQ(e.what(),
                     "ASTNode.__init__ does not take `location` as its first argument (got 'node_type'); "
                     "ASTNodeFactory.create() cannot be used for this class without mis-binding location -- "
                     "construct it directly instead");
    }
    try {
        f.create(source_location_class(), SourceLocation(1, 1));
        FAIL();
    } catch (const TypeError& e) {
        EXPECT_STREQ(e.what(), "SourceLocation is not an ASTNode subclass");
    }
    // An empty outer optional: a class refused as a non-node leaves no cache entry.
    EXPECT_FALSE(ASTNodeFactory::cached_first_init_param(source_location_class()));
    try {
        f.create(no_param_class(), SourceLocation(1, 1));
        FAIL();
    } catch (const TypeError& e) {
        EXPECT_STREQ(e.what(),
                     "NoParams.__init__ does not take `location` as its first argument (got None); "
                     "ASTNodeFactory.create() cannot be used for this class without mis-binding location -- "
                     "construct it directly instead");
    }
    auto cached = ASTNodeFactory::cached_first_init_param(no_param_class());
    ASSERT_TRUE(cached);
    // The entry exists but holds no name, so "no parameters" is itself a cached answer, distinct
    // from "not looked up".
    EXPECT_FALSE(*cached);
    // Refusals made before construction leave both the count and the log untouched.
    EXPECT_EQ(f.get_creation_count(), 0);
    EXPECT_TRUE(f.get_validation_errors().empty());
    // A type error is not a ValidationError.
    EXPECT_THROW(
        {
            try {
                f.create(source_location_class(), SourceLocation(1, 1));
            } catch (const ValidationError&) {
                FAIL() << "caught as ValidationError";
            }
        },
        TypeError);
}

TEST(Factory, InheritedConstructorKeepsItsFirstParameter) {
    ASTNodeFactory f;
    NodePtr n = f.create(AddCorrStatement::node_class(), SourceLocation(2, 8));
    EXPECT_EQ(n->class_name(), "AddCorrStatement");
    // The check accepts derived nodes, so an AddCorrStatement passes where an AddStatement is
    // expected.
    EXPECT_TRUE(f.validate_node_type(*n, AddStatement::node_class()));
    EXPECT_EQ(ASTNodeFactory::cached_first_init_param(AddCorrStatement::node_class()),
              std::optional<std::optional<std::string>>(std::string("location")));
}

TEST(Factory, ConstructorFailuresAreLoggedNotCounted) {
    ASTNodeFactory f;
    try {
        f.create(AddStatement::node_class(), SourceLocation(1, 1), {{"bogus", 1}});
        FAIL();
    } catch (const TypeError& e) {
        EXPECT_STREQ(e.what(), "AddStatement.__init__() got an unexpected keyword argument 'bogus'");
    }
    // The exception keeps its own type on the way out of create. The factory records the message
    // without wrapping the error.
    EXPECT_THROW(f.create(picky_class(), SourceLocation(1, 1), {{"giving", std::string()}}),
                 trellan::platform::ValueError);
    EXPECT_EQ(f.get_creation_count(), 0);
    EXPECT_EQ(f.get_validation_errors(),
              (std::vector<std::string>{"AddStatement.__init__() got an unexpected keyword argument 'bogus'",
                                        "giving must not be empty"}));
    NodePtr ok = f.create(picky_class(), SourceLocation(1, 1), {{"giving", std::string("WS-TOTAL")}});
    // The cast is valid because the picky descriptor builds a plain AddStatement, despite its
    // name.
    EXPECT_EQ(static_cast<AddStatement*>(ok.get())->giving, "WS-TOTAL");
    // The log is kept across a later success: one node created, two earlier errors still listed.
    EXPECT_EQ(f.repr(), "ASTNodeFactory(created=1, errors=2)");
}

TEST(Factory, CreatedNodeChecksAreCountedAndLogged) {
    ASTNodeFactory f;
    try {
        // Construction works here, so the node is counted before the empty node type is rejected.
        f.create(untyped_class(), SourceLocation(1, 1));
        FAIL();
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.message(), "Node type must be set");
        EXPECT_EQ(e.subject(), "Untyped");
    }
    try {
        // The node type is "Statement", so the first check passes and the missing location is what
        // gets reported.
        f.create(AddStatement::node_class(), std::nullopt);
        FAIL();
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.message(), "Node location must be set");
    }
    // Both calls threw, yet both count, because the count goes up once a node is built and before
    // it is checked.
    EXPECT_EQ(f.get_creation_count(), 2);
    EXPECT_EQ(f.get_validation_errors(),
              (std::vector<std::string>{"Node type must be set", "Node location must be set"}));
    // The returned log is a copy; clearing keeps the count.
    auto copy = f.get_validation_errors();
    copy.clear();
    EXPECT_EQ(f.get_validation_errors().size(), 2u);
    f.clear_validation_errors();
    EXPECT_TRUE(f.get_validation_errors().empty());
    EXPECT_EQ(f.get_creation_count(), 2);
}

TEST(Factory, DerivedFactoryCheckApplies) {
    struct Strict : ASTNodeFactory {
        void _validate_created_node(const ASTNode& node) override {
            // The base check must run first. It rejects a node with no location, and the next line
            // dereferences that optional.
            ASTNodeFactory::_validate_created_node(node);
            if (node.location->line < 1) throw ValidationError(node.class_name(), "line must be positive");
        }
    };
    Strict f;
    EXPECT_THROW(f.create(AddStatement::node_class(), SourceLocation(0, 1)), ValidationError);
    // The message thrown by the override is logged too, so create must guard the virtual call as
    // it does the base check.
    EXPECT_EQ(f.get_validation_errors(), std::vector<std::string>{"line must be positive"});
}

TEST(Factory, StandAloneChecks) {
    ASTNodeFactory f;
    AddStatement n(SourceLocation(1, 1));
    EXPECT_TRUE(f.validate_node_type(n, AddStatement::node_class()));
    try {
        // The relation holds one way only: a base node does not satisfy a derived class.
        f.validate_node_type(n, AddCorrStatement::node_class());
        FAIL();
    } catch (const NodeTypeError& e) {
        EXPECT_STREQ(e.what(), "Expected node type AddCorrStatement, got AddStatement");
    }
    EXPECT_TRUE(f.validate_required_fields(n, {}));
    EXPECT_TRUE(f.validate_required_fields(n, {"location", "node_type", "targets"}));
    try {
        // Names are checked in order and the first failure is thrown. "location" passes and "nope"
        // stops the run, so the unset "giving" is not reached.
        f.validate_required_fields(n, {"location", "nope", "giving"}, "AddStatement");
        FAIL();
    } catch (const FieldValidationError& e) {
        EXPECT_STREQ(e.what(), "Field 'nope' validation failed in AddStatement: field does not exist");
    }
    try {
        f.validate_required_fields(n, {"giving"});
        FAIL();
    } catch (const FieldValidationError& e) {
        EXPECT_STREQ(e.what(), "Field 'giving' validation failed: field is None");
    }
    // Missing fields, none values and parameterised types pass the type check.
    EXPECT_TRUE(f.validate_field_types(n, {{"nope", {"str"}}, {"giving", {"str"}}, {"targets", {"str", true}},
                                           {"location", {"SourceLocation"}}, {"node_type", {"str"}}}));
    try {
        // "node_type" matches str, so the error comes from the second entry, where a list meets
        // str.
        f.validate_field_types(n, {{"node_type", {"str"}}, {"targets", {"str"}}}, "AddStatement");
        FAIL();
    } catch (const FieldValidationError& e) {
        EXPECT_STREQ(e.what(), "Field 'targets' validation failed in AddStatement: expected str, got list");
        EXPECT_EQ(e.subject(), "AddStatement");
    }
}

TEST(Factory, ChainingHelpersAndSharedTables) {
    ASTNodeFactory f, g;
    AddStatement n(SourceLocation(1, 1));
    // The helper returns the node it was given, which allows chaining, and an empty object adds
    // nothing.
    EXPECT_EQ(&f.with_metadata(n, Json::object()), &n);
    EXPECT_TRUE(n.metadata().empty());
    n.set_metadata("a", 1);
    // Metadata is merged key by key: "a" goes from 1 to 2 and "b" is added.
    f.with_metadata(n, Json::parse(R"({"a": 2, "b": true})"));
    EXPECT_EQ(n.get_metadata("a"), 2);
    EXPECT_EQ(n.get_metadata("b"), true);
    n.set_division_context("PROCEDURE", "MAIN");
    // Leaving out the section clears the earlier "MAIN" instead of keeping it.
    EXPECT_EQ(&f.with_context(n, "DATA"), &n);
    EXPECT_EQ(n.division_name(), "DATA");
    EXPECT_EQ(n.section_name(), std::nullopt);
    f.register_validator("Statement", Json::parse(R"({"required": ["location"]})"));
    g.register_validator("Statement", Json::parse(R"({"required": []})"));
    // The validator table is shared by both factories, so the entry registered through g replaced
    // the one from f.
    EXPECT_EQ(ASTNodeFactory::node_validators().at("Statement"), Json::parse(R"({"required": []})"));
    // Counts and logs are per factory.
    f.create(AddStatement::node_class(), SourceLocation(1, 1));
    EXPECT_EQ(f.get_creation_count(), 1);
    EXPECT_EQ(g.get_creation_count(), 0);
}

TEST(DefaultFactory, GetSetAndCreateNode) {
    // Drops any default factory left by earlier code, so the next get_factory call makes one with
    // a zero count.
    set_factory(nullptr);
    auto first = get_factory();
    EXPECT_EQ(first, get_factory());
    EXPECT_EQ(first->get_creation_count(), 0);
    // The template form returns the concrete pointer type, so no cast is needed.
    std::unique_ptr<AddStatement> n = create_node<AddStatement>(SourceLocation(4, 8));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->location, SourceLocation(4, 8));
    EXPECT_EQ(get_factory()->get_creation_count(), 1);
    // A class refusal through the default factory changes neither its count nor its log.
    EXPECT_THROW(create_node(source_location_class(), SourceLocation(1, 1)), TypeError);
    EXPECT_EQ(get_factory()->get_creation_count(), 1);
    EXPECT_TRUE(get_factory()->get_validation_errors().empty());
    auto mine = std::make_shared<ASTNodeFactory>();
    set_factory(mine);
    EXPECT_EQ(get_factory(), mine);
    create_node(AddStatement::node_class(), SourceLocation(1, 1));
    EXPECT_EQ(mine->get_creation_count(), 1);
    set_factory(nullptr);
    auto fresh = get_factory();
    // mine still keeps its factory alive, so the new one cannot reuse that address and the
    // comparison is reliable.
    EXPECT_NE(fresh, mine);
    EXPECT_EQ(fresh->get_creation_count(), 0);
}
