// The LB_* messages as the program sends them: texts byte-exact, buffers and
// capacities honoured, selection changes without notices.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list_fixture.h"
#include "platform/files/drives.h"

namespace list_box_test {
namespace {

using Texts = std::vector<std::string>;

TEST(ListBoxMessages, TextsComeBackByteExact) {
    ListFixture list;
    const Texts names = {
        " \x83\x65\x83\x58\x83\x67.wav",  // CP932 bytes, not UTF-8
        " two  spaces .wav",
        "[with [brackets] and - dashes]",
        " \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.wav",  // Japanese in UTF-8
        " \xFF\xFE\x80.wav",                          // neither UTF-8 nor CP932
    };
    list.AddAll(names);
    Texts got = list.Texts();
    ASSERT_EQ(got.size(), names.size());
    for (const auto& name : names) {
        EXPECT_NE(std::find(got.begin(), got.end(), name), got.end()) << name;
        const auto index = std::find(got.begin(), got.end(), name) - got.begin();
        EXPECT_EQ(list.Send(LB_GETTEXTLEN, static_cast<WPARAM>(index)), static_cast<LRESULT>(name.size()));
    }
}

TEST(ListBoxMessages, GetTextCopiesAtMostTheBufferOfMaxPath) {
    ListFixture list;
    const std::string longer(300, 'x');
    list.Add(" " + longer);
    char buffer[MAX_PATH + 16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(list.Send(LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), MAX_PATH - 1);
    EXPECT_EQ(buffer[MAX_PATH - 1], '\0');
    EXPECT_EQ(buffer[MAX_PATH], '#') << "wrote past the buffer";
    EXPECT_EQ(std::string(buffer), (" " + longer).substr(0, MAX_PATH - 1));
    EXPECT_EQ(list.Send(LB_GETTEXTLEN, 0), 301);
}

TEST(ListBoxMessages, BadIndicesAndBuffersAnswerLbErr) {
    ListFixture list;
    list.AddAll({" a.wav"});
    char buffer[MAX_PATH];
    EXPECT_EQ(list.Send(LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    EXPECT_EQ(list.Send(LB_GETTEXT, 0, 0), LB_ERR);
    EXPECT_EQ(list.Send(LB_GETTEXTLEN, 5), LB_ERR);
    EXPECT_EQ(list.Send(LB_SETSEL, TRUE, 1), LB_ERR);
    EXPECT_EQ(list.Send(LB_GETSEL, 1), LB_ERR);
    EXPECT_EQ(list.Send(LB_ADDSTRING, 0, 0), LB_ERR);
    EXPECT_EQ(list.Send(LB_GETCOUNT), 1);
}

TEST(ListBoxMessages, AddStringAnswersTheSortedIndex) {
    ListFixture list;
    std::vector<LRESULT> indices;
    for (const char* text : {" c.wav", " a.wav", "[dir]", " b.wav"}) {
        indices.push_back(list.Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    EXPECT_EQ(indices, (std::vector<LRESULT>{0, 0, 2, 1}));
    EXPECT_EQ(list.Texts(), (Texts{" a.wav", " b.wav", " c.wav", "[dir]"}));
}

// Each LB_ADDSTRING answers the index its entry has at that moment: the
// number of entries added before it that sort before it, the settled ones
// included. Enough entries to fill many blocks of the pending batch.
TEST(ListBoxMessages, AddStringAnswersTheIndexAtEveryStepOfALargeBatch) {
    ListFixture list;
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) texts.push_back((i % 7 == 0 ? "[" : " ") + std::to_string((i * 7919) % 3001));
    texts.push_back(texts[10]);  // a duplicate goes after its equal
    std::vector<LRESULT> answered;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        answered.push_back(list.Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i].c_str())));
        if (i == 1000) list.Send(LB_GETTEXTLEN, 0);  // settles the first thousand
    }
    const Texts final_order = list.Texts();
    // The final position of each added text, duplicates in the order added.
    std::vector<std::size_t> position(texts.size());
    std::vector<bool> taken(final_order.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t p = 0; p < final_order.size(); ++p) {
            if (!taken[p] && final_order[p] == texts[i]) {
                taken[p] = true;
                position[i] = p;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        LRESULT before = 0;
        for (std::size_t j = 0; j < i; ++j) before += position[j] < position[i] ? 1 : 0;
        ASSERT_EQ(answered[i], before) << "entry " << i << " '" << texts[i] << "'";
    }
}

TEST(ListBoxMessages, UnsortedListKeepsTheOrderAdded) {
    ListFixture list(main_list_style & ~LBS_SORT);
    list.AddAll({"[z]", " b", " a"});
    EXPECT_EQ(list.Texts(), (Texts{"[z]", " b", " a"}));
    EXPECT_EQ(list.Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(" 0")), 3);
}

TEST(ListBoxMessages, SetSelChangesTheSelectionAndSendsNoNotice) {
    ListFixture list;
    list.AddAll({" a", " b", " c", " d", "[e]"});
    EXPECT_EQ(list.Send(LB_SETSEL, TRUE, 1), LB_OKAY);
    EXPECT_EQ(list.Send(LB_SETSEL, TRUE, 3), LB_OKAY);
    EXPECT_EQ(list.Selected(), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.Send(LB_GETSEL, 1), 1);
    EXPECT_EQ(list.Send(LB_GETSEL, 2), 0);
    EXPECT_EQ(list.Send(LB_GETSELCOUNT), 2);
    EXPECT_EQ(list.Send(LB_SETSEL, TRUE, -1), LB_OKAY);
    EXPECT_EQ(list.Send(LB_GETSELCOUNT), 5);
    EXPECT_EQ(list.Send(LB_SETSEL, FALSE, 4), LB_OKAY);
    EXPECT_EQ(list.Selected(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.Send(LB_SETSEL, FALSE, -1), LB_OKAY);
    EXPECT_TRUE(list.Selected().empty());
    ListFixture::ProcessEvents();
    EXPECT_EQ(list.notices.selchange, 0);
    EXPECT_EQ(list.Caret(), LB_ERR) << "LB_SETSEL does not move the caret";
}

TEST(ListBoxMessages, GetSelItemsWritesAtMostItsCapacityInAscendingOrder) {
    ListFixture list;
    Texts texts;
    for (int i = 0; i < 2000; ++i) texts.push_back(" " + std::to_string(100000 + i));
    list.AddAll(texts);
    for (int i = 1999; i >= 0; i -= 2) list.Send(LB_SETSEL, TRUE, i);
    std::vector<int> buffer(1030, -7);
    EXPECT_EQ(list.Send(LB_GETSELITEMS, 1024, reinterpret_cast<LPARAM>(buffer.data())), 1000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(buffer[static_cast<std::size_t>(i)], 2 * i + 1);
    list.Send(LB_SETSEL, TRUE, -1);
    std::fill(buffer.begin(), buffer.end(), -7);
    EXPECT_EQ(list.Send(LB_GETSELITEMS, 1024, reinterpret_cast<LPARAM>(buffer.data())), 1024);
    EXPECT_EQ(buffer[1023], 1023);
    EXPECT_EQ(buffer[1024], -7) << "wrote past the capacity";
    EXPECT_EQ(list.Send(LB_GETSELITEMS, 0, 0), 0);
}

TEST(ListBoxMessages, ResetContentEmptiesEntriesSelectionAndCaret) {
    ListFixture list;
    list.AddAll({" a", " b", "[c]"});
    list.Click(1);
    list.Send(LB_SETSEL, TRUE, 2);
    const int notices_before = list.notices.selchange;
    list.Send(LB_RESETCONTENT);
    EXPECT_EQ(list.Send(LB_GETCOUNT), 0);
    EXPECT_EQ(list.Send(LB_GETSELCOUNT), 0);
    EXPECT_EQ(list.Caret(), LB_ERR);
    list.AddAll({" x", " y"});
    EXPECT_TRUE(list.Selected().empty());
    EXPECT_EQ(list.notices.selchange, notices_before);
}

TEST(ListBoxMessages, CaretIndexAndCurSel) {
    ListFixture list;
    EXPECT_EQ(list.Caret(), LB_ERR);
    list.AddAll({" a", " b", " c"});
    EXPECT_EQ(list.Send(LB_SETCARETINDEX, 2, FALSE), LB_OKAY);
    EXPECT_EQ(list.Caret(), 2);
    EXPECT_EQ(list.Send(LB_GETCARETINDEX), 2);
    EXPECT_EQ(list.Send(LB_SETCARETINDEX, 3, FALSE), LB_ERR);
    EXPECT_TRUE(list.Selected().empty()) << "the caret alone selects nothing";
    EXPECT_EQ(list.Send(LB_GETTOPINDEX), 0);
}

TEST(ListBoxMessages, CaretFollowsItsEntryWhenEntriesAreInsertedBeforeIt) {
    ListFixture list;
    list.AddAll({" m", " n"});
    list.Click(1);
    list.AddAll({" a", " b"});
    EXPECT_EQ(list.Caret(), 3);
    EXPECT_EQ(list.Selected(), (std::vector<int>{3}));
}

TEST(ListBoxMessages, DirAddsOneDriveEntryPerDriveAtItsSortedPlace) {
    files::InstallDriveTable({{'c', "/"}, {'d', "/tmp"}, {'e', "/"}});
    ListFixture list;
    list.AddAll({" a.wav", "[zzz]", "[..]"});
    const auto last = list.Send(LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*"));
    EXPECT_EQ(list.Texts(), (Texts{" a.wav", "[..]", "[-c-]", "[-d-]", "[-e-]", "[zzz]"}));
    EXPECT_EQ(last, 4) << "the index of the last entry added";
    EXPECT_EQ(list.Send(LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>("*")), LB_ERR) << "not built";
    EXPECT_EQ(list.Send(LB_GETCOUNT), 6);
    files::InstallSystemDriveTable();
}

}  // namespace
}  // namespace list_box_test
