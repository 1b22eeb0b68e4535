// The window-description reader: what it builds, and the errors it gives for broken descriptions.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/bytes.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/radio_group.h"
#include "toolkit/reader/compact_form.h"
#include "toolkit/reader/form_reader.h"
#include "toolkit/reader/json_tree.h"

namespace {

using testing_support::BytesOf;

// Feeds one small window description to the reader, first whole, then with one deliberate fault at
// a time, and checks the built form or the words of the refusal. Faults in the text are made by
// string replacement; the text cases that still parse as JSON are then encoded to the compact form
// and read again, and the two messages must agree. Damage to the compact bytes themselves is tried
// separately. ReadError turns each attempt into a plain string, so the tables need only list
// inputs and expected pieces of a message.
class TSmallForm : public tk::TForm {
 public:
  // Stays null until the reader matches it to the component of the same name. A description that
  // has no such component is refused, as the "field without component" case checks.
  tk::TButton* Button1 = nullptr;
  int clicks = 0;
  void Button1Click(tk::TComponent*) { ++clicks; }

  std::string_view ClassName() const override { return "TSmallForm"; }
  std::string_view DescriptionName() const override { return "small.json"; }
  const tk::FormBindings& Bindings() const override {
    // Built on the first call and kept until the program ends, so the returned reference outlives
    // the call and all forms of this class share one table. That works because the entries are
    // pointers to members, which belong to no particular form.
    static const tk::FormBindings b =
        std::move(tk::FormBindings().Field("Button1", &TSmallForm::Button1).Handler("Button1Click", &TSmallForm::Button1Click));
    return b;
  }
};

// A well-formed description; each broken case below replaces one piece of it. Places name the line
// and the column just past the offending token.
const std::string kGood = R"({
  "PixelsPerInch": 96,
  "TextHeight": 13,
  "Form": {
    "class": "TSmallForm",
    "name": "Small",
    "Width": 216, "Height": 139,
    "Caption": "small",
    "children": [
      {"class": "TLabel", "name": "Label1", "Left": 4, "Top": 5, "Caption": "label"},
      {"class": "TButton", "name": "Button1", "Left": 10, "Top": 20, "Width": 50, "Height": 25,
       "Caption": "ok", "OnClick": "Button1Click"},
      {"class": "TPageControl", "name": "Book", "Top": 50, "Width": 200, "Height": 80, "ActivePage": "Page2",
       "children": [
        {"class": "TTabSheet", "name": "Page1", "Caption": "one",
         "children": [{"class": "TRadioGroup", "name": "Group", "ItemIndex": 1, "Items": ["yes", "no"]}]},
        {"class": "TTabSheet", "name": "Page2", "Caption": "two"}]}
    ]
  }
})";

// Changes the first match only, in its own copy of the text. The order of components in kGood
// therefore matters: "Top": 5 also matches the start of the notebook's "Top": 50, and the label is
// hit just because it comes earlier. A piece that is not found fails the test and leaves the text
// as it was, so an edit to kGood cannot quietly turn a broken case into a good one.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The compact form the build would make of a text; nullopt where the text is not JSON.
std::optional<std::string> CompactFormOf(const std::string& text) {
  try {
    // One try covers both parsing and encoding, so a runtime_error from either gives nullopt.
    // Callers that need a result use value(), which throws on nullopt and so fails their test.
    return tk::json::EncodeCompactForm(tk::json::Parse(text));
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

// The reader's message for a description in either form, empty when it is read.
std::string ReadError(const std::string& bytes) {
  testing_support::StartPlatform();
  // A new form for each attempt, since a refused read may have filled in part of it before
  // stopping.
  TSmallForm form;
  try {
    // The name passed here is the one that opens the messages expected below. Both forms go
    // through this same call, so the reader itself has to tell them apart by their bytes.
    tk::ReadFormBytes(form, BytesOf(bytes), "small.json", tk::ResourceList{});
  } catch (const tk::ReadError& e) {
    // Only ReadError becomes a message. Any other exception escapes to the calling test and fails
    // it.
    return e.what();
  }
  return "";
}

TEST(Reader, BuildsComponentsSetsPropertiesAndBindsFieldsAndHandlersFromEitherForm) {
  testing_support::StartPlatform();
  for (const std::string& bytes : {kGood, CompactFormOf(kGood).value()}) {
    SCOPED_TRACE(tk::json::IsCompactForm(BytesOf(bytes)) ? "compact form" : "text");
    TSmallForm form;
    tk::ReadFormBytes(form, BytesOf(bytes), "small.json", tk::ResourceList{});
    EXPECT_EQ(form.Name(), "Small");
    EXPECT_EQ(form.Caption(), "small");
    // Width and Height in the description are the outer size: 216 by 139 leaves 200 by 100 inside,
    // the other 16 and 39 going to the window's frame.
    EXPECT_EQ(form.ClientWidth(), 200);
    EXPECT_EQ(form.ClientHeight(), 100);
    // ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(form.Button1, nullptr);
    EXPECT_EQ(form.Button1->Caption(), "ok");
    EXPECT_EQ(form.Button1->BoundsRect(), (tk::Rect{10, 20, 50, 25}));
    EXPECT_EQ(form.Button1->Parent(), &form);
    EXPECT_EQ(form.Button1->Owner(), &form);
    ASSERT_TRUE(form.Button1->OnClick);
    // Calls the handler directly, without a mouse or a window. The form is new in each round, so
    // its count goes from 0 to 1 only if the handler was bound to this very form.
    form.Button1->OnClick(form.Button1);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_NE(dynamic_cast<tk::TLabel*>(form.FindComponent("Label1")), nullptr);
    // References settle once everything is read: a later page, an index given before its options.
    EXPECT_EQ(dynamic_cast<tk::TPageControl*>(form.FindComponent("Book"))->ActivePageIndex(), 1);
    // Indexes count from 0, so 1 is the second option, "no".
    EXPECT_EQ(dynamic_cast<tk::TRadioGroup*>(form.FindComponent("Group"))->ItemIndex(), 1);
  }
}

struct BrokenCase {
  const char* what;
  std::string text;
  const char* error;  // a part of the message that must appear
};

TEST(Reader, RefusesBrokenDescriptionsNamingThePlace) {
  // Places depend on the exact layout of kGood, so moving a token there changes the numbers here.
  // For the unknown root key, two spaces and the eleven characters of "TextHight" with its quotes
  // fill columns 1 to 13, giving 3:14. A number is placed one column further on, past the comma
  // that ends it: the 0 at column 20 gives 2:22.
  const BrokenCase cases[] = {
      {"not JSON", Replace(kGood, "\"Caption\": \"small\",", "\"Caption\": small,"), "small.json: malformed: parse error at line 8"},
      {"trailing garbage", kGood + "}", "small.json: malformed"},
      {"empty", "", "small.json: malformed"},
      {"root not an object", "[1]", "small.json:1:4: the description must be an object"},
      {"unknown root key", Replace(kGood, "\"TextHeight\"", "\"TextHight\""), "small.json:3:14: TextHight: unknown key"},
      {"no form", "{\"PixelsPerInch\": 96}", "Form: missing"},
      {"density not positive", Replace(kGood, "\"PixelsPerInch\": 96", "\"PixelsPerInch\": 0"),
       "small.json:2:22: PixelsPerInch: expected a positive integer"},
      {"text height not a number", Replace(kGood, "\"TextHeight\": 13", "\"TextHeight\": \"13\""),
       "small.json:3:21: TextHeight: expected an integer, found a string"},
      {"wrong form class", Replace(kGood, "TSmallForm", "TOtherForm"), "small.json:5:26: Small.class: the form is of class TSmallForm"},
      {"unknown class", Replace(kGood, "\"TLabel\"", "\"TLable\""), "small.json:10:25: Label1.class: unknown class \"TLable\""},
      {"no class", Replace(kGood, "\"class\": \"TLabel\", ", ""), "class: missing"},
      {"unknown property", Replace(kGood, "\"Top\": 5", "\"Tops\": 5"), "small.json:10:62: Label1.Tops: unknown property of TLabel"},
      {"wrong type", Replace(kGood, "\"Left\": 10", "\"Left\": \"10\""), "Button1.Left: expected an integer, found a string"},
      {"fraction", Replace(kGood, "\"Left\": 10", "\"Left\": 10.5"), "Button1.Left: expected an integer, found a fractional number"},
      {"huge integer", Replace(kGood, "\"Left\": 10", "\"Left\": 99999999999999999999"), "Button1.Left: expected an integer"},
      {"unknown handler", Replace(kGood, "\"OnClick\": \"Button1Click\"", "\"OnClick\": \"Button2Click\""),
       "small.json:12:50: Button1.OnClick: the form has no handler named \"Button2Click\""},
      {"duplicate name", Replace(kGood, "\"name\": \"Button1\"", "\"name\": \"Label1\""), "small.json:11:44: Label1: duplicate component name"},
      {"duplicate key", Replace(kGood, "\"Top\": 5", "\"Top\": 5, \"Top\": 6"), "duplicate key \"Top\""},
      {"bad colour", Replace(kGood, "\"Top\": 5", "\"Top\": 5, \"Color\": \"clPink\""), "Label1.Color: expected a colour name"},
      {"bad font", Replace(kGood, "\"Top\": 5", "\"Top\": 5, \"Font\": {\"Name\": \"Arial\", \"Charset\": \"KOI8\"}"),
       "Label1.Font: Font.Charset: expected DEFAULT_CHARSET or RUSSIAN_CHARSET"},
      {"bad font key", Replace(kGood, "\"Top\": 5", "\"Top\": 5, \"Font\": {\"Size\": 8}"), "Font: unknown key \"Size\""},
      {"child of a label", Replace(kGood, "\"Caption\": \"label\"", "\"Caption\": \"label\", \"children\": [{}]"),
       "Label1.children: a TLabel cannot hold other controls"},
      {"missing resource", Replace(kGood, "\"Caption\": \"small\",", "\"Caption\": \"small\", \"Icon\": \"nothere.png\","),
       "Small.Icon: no built-in file named \"nothere.png\""},
      {"field without component", Replace(kGood, "\"name\": \"Button1\"", "\"name\": \"Button2\""),
       "Small.Button1: the form class declares this field but the description has no such component"},
      {"field of another class", Replace(Replace(kGood, "\"name\": \"Label1\"", "\"name\": \"LabelX\""), "\"class\": \"TButton\"", "\"class\": \"TLabel\""),
       "Button1.class: the form's field of this name has another class"},
      {"active page naming nothing", Replace(kGood, "\"ActivePage\": \"Page2\"", "\"ActivePage\": \"Page3\""),
       "small.json:13:109: Book.ActivePage: names no page of this notebook (\"Page3\")"},
      {"active page naming no page", Replace(kGood, "\"ActivePage\": \"Page2\"", "\"ActivePage\": \"Group\""),
       "small.json:13:109: Book.ActivePage: names no page of this notebook (\"Group\")"},
      {"item index past the options", Replace(kGood, "\"ItemIndex\": 1", "\"ItemIndex\": 2"),
       "small.json:16:80: Group.ItemIndex: 2 is beyond the group's 2 options"},
      {"item index with no options", Replace(kGood, "\"yes\", \"no\"", ""),
       "small.json:16:80: Group.ItemIndex: 1 is beyond the group's 0 options"},
      {"nested too deeply", Replace(kGood, "\"small\",", "\"small\", \"Tag\": " + std::string(200, '[') + std::string(200, ']') + ","),
       "nested too deeply"},
  };
  for (const auto& c : cases) {
    std::string error = ReadError(c.text);
    // A description wrongly accepted gives an empty message, which contains none of the wanted
    // parts and so fails here too.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << "\n  got: " << error << "\n  want: " << c.error;
    // What is still JSON is refused from its compact form with the same words and the same place.
    if (auto compact = CompactFormOf(c.text)) {
      // Compares the whole message, not a part of it, so the compact form has to carry the line
      // and column of the original text.
      EXPECT_EQ(ReadError(*compact), error) << c.what << " (compact form)";
    }
  }
}

// A compact form is made by the build, but a damaged one (a broken build, a bad disk) must still be
// refused as malformed, never read past its end or trusted for a size.
TEST(Reader, RefusesDamagedCompactForms) {
  const std::string good = CompactFormOf(kGood).value();
  // Starts at 4 to keep the four signature bytes whole, so that the input is still taken for a
  // compact form, and stops one byte short of the full length, which would be read without error.
  for (std::size_t size = 4; size < good.size(); ++size) {
    std::string error = ReadError(good.substr(0, size));
    // ASSERT stops at the first bad length instead of reporting a failure for perhaps hundreds of
    // them.
    ASSERT_NE(error.find("small.json: malformed: "), std::string::npos) << "cut to " << size << " bytes: " << error;
  }

  const std::string signature = "\x89TKF";
  // Builds 65 lists, one inside another, around a single innermost value. Every list does hold the
  // one value it announces, so the reader is stopped by the depth and not by missing bytes.
  const std::string deep = signature + [] {
    std::string s;
    for (int i = 0; i < 65; ++i) s += std::string("\x05\x01\x01\x01", 4);  // a list holding one value
    return s + std::string("\x00\x01\x01", 3);
  }();
  // Each input opens with the signature, without which it would not be taken for a compact form.
  // Lengths are passed to std::string explicitly because a zero byte would otherwise end the
  // literal. "\x09" and "abc" are separate literals since a, b and c are hex digits and would be
  // drawn into the escape.
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"bytes after the end", good + "}", "bytes after the description's end"},
      {"unknown type", signature + std::string("\x09\x01\x01", 3), "unknown value type"},
      {"a count beyond the bytes left", signature + std::string("\x05\x01\x01\xff\xff\xff\xff\x0f", 8), "cut short"},
      {"a string longer than the bytes left", signature + std::string("\x04\x01\x01\x09" "abc", 7), "cut short"},
      {"a number of eleven bytes", signature + std::string(1, '\0') + std::string(10, '\xff') + "\x01\x01",
       "a number longer than 64 bits"},
      {"a place beyond any text", signature + std::string("\x00\xff\xff\xff\xff\x0f\x01", 7), "a place beyond any text"},
      {"a flag of 7", signature + std::string("\x01\x01\x01\x07", 4), "a flag that is neither 0 nor 1"},
      {"nested too deeply", deep, "nested too deeply"},
  };
  for (const auto& c : cases) {
    std::string error = ReadError(c.bytes);
    // The table leaves out the opening words common to all these refusals; adding them here also
    // checks that the damage is reported as malformed input under the description's name.
    EXPECT_NE(error.find(std::string("small.json: malformed: ") + c.error), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
