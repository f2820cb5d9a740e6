// `trellan parse --compact` on a program whose records need IBM's storage
// rules: a REDEFINES inside a group, level-77 items after a group, a
// group COMP-3 and SIGN SEPARATE. The document carries the sizes and the
// hierarchy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using trellan_test::run_trellan;
using Json = trellan::platform::Json;

const std::string kFile = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/record_sizes.cbl";

std::vector<std::string> names(const Json& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i["name"].get<std::string>());
    return out;
}

TEST(RecordSizes, CompactDocumentShowsSizesAndHierarchy) {
    const auto r = run_trellan({"parse", "--compact", kFile});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.find('\n'), r.out.size() - 1);  // one line
    const Json doc = Json::parse(r.out);
    const Json& ws = doc["divisions"]["DATA"]["sections"]["WORKING-STORAGE"]["marrowby"];
    // Both level-77 items are items of the section, not children of WS-A.
    ASSERT_EQ(names(ws), (std::vector<std::string>{"WS-REC", "WS-CTR", "WS-FLAG", "WS-AMOUNTS", "WS-LEAD",
                                                   "WS-TRAIL"}));

    const Json& rec = ws[0];
    EXPECT_EQ(rec["calculated_size"], 4);  // the REDEFINES adds nothing
    ASSERT_EQ(names(rec["children"]), (std::vector<std::string>{"WS-A", "WS-B"}));
    EXPECT_FALSE(rec["children"][0].contains("children"));
    EXPECT_EQ(rec["children"][1]["calculated_size"], 4);
    EXPECT_EQ(rec["children"][1]["redefines"], "WS-A");

    EXPECT_EQ(ws[1]["calculated_size"], 2);
    EXPECT_EQ(ws[1]["usage"], "COMP");
    EXPECT_EQ(ws[2]["calculated_size"], 1);

    // The group's COMP-3 is the usage in force of its items.
    const Json& amounts = ws[3];
    EXPECT_EQ(amounts["usage"], "COMP-3");
    EXPECT_EQ(amounts["calculated_size"], 5);
    EXPECT_EQ(amounts["children"][0]["usage"], "COMP-3");
    EXPECT_EQ(amounts["children"][0]["calculated_size"], 3);
    EXPECT_EQ(amounts["children"][1]["usage"], "COMP-3");
    EXPECT_EQ(amounts["children"][1]["calculated_size"], 2);

    // Five digits and a separate sign, leading or trailing.
    EXPECT_EQ(ws[4]["sign_clause"], "LEADING SEPARATE");
    EXPECT_EQ(ws[4]["calculated_size"], 6);
    EXPECT_EQ(ws[5]["sign_clause"], "TRAILING SEPARATE");
    EXPECT_EQ(ws[5]["calculated_size"], 6);
}

}  // namespace
