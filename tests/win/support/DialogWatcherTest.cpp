#include "win/support/DialogWatcher.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogWatcher, RecordsAndDismissesMessageBoxes)
{
    DialogWatcher watcher;
    EXPECT_EQ(MessageBoxW(nullptr, L"first text", L"First", MB_OK), IDOK);
    // The default button of an OK/Cancel box is OK unless another is chosen.
    EXPECT_EQ(MessageBoxW(nullptr, L"second text", L"Second", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    ASSERT_TRUE(watcher.WaitFor(2, 1000));
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, L"First");
    EXPECT_EQ(seen[0].text, L"first text");
    EXPECT_EQ(seen[1].caption, L"Second");
    EXPECT_EQ(seen[1].text, L"second text");
}

} // namespace
