// The 16-byte toolbar records as the settings file keeps them: the byte
// layout (little-endian, reserved bytes zero), and which data counts as a
// saved layout.
#include "framework/ToolBarLayout.h"

#include <gtest/gtest.h>

TEST(ToolBarLayout, RecordBytes) {
    const std::vector<CToolBarButton> buttons = {
        {57601, 0, TBSTYLE_DROPDOWN, 0},
        CToolBarButton::Separator(),
        {-2, 0x01020304, TBSTYLE_CHECK, 0x7fffffff},
    };
    const QByteArray data = EncodeToolBarLayout(buttons);
    ASSERT_EQ(data.size(), 3 * kToolBarRecordBytes);
    EXPECT_EQ(data.toHex(), QByteArray("01e1000000000000"
                                       "0800000000000000"
                                       "0000000000000000"
                                       "01000000ffffffff"
                                       "feffffff04030201"
                                       "020000"
                                       "00ffffff7f"));
    EXPECT_EQ(DecodeToolBarLayout(data, 3), buttons);
    // Fewer records asked for: the first ones; more than the data holds: none.
    EXPECT_EQ(DecodeToolBarLayout(data, 1), std::vector<CToolBarButton>{buttons.front()});
    EXPECT_FALSE(DecodeToolBarLayout(data, 4));
    EXPECT_FALSE(DecodeToolBarLayout(data.left(47), 3));
    EXPECT_FALSE(DecodeToolBarLayout(data, 0));
    EXPECT_FALSE(DecodeToolBarLayout(data, -1));
    EXPECT_FALSE(DecodeToolBarLayout(QByteArray(), 1));
    EXPECT_TRUE(EncodeToolBarLayout({}).isEmpty());
    // A separator is told by its style or by command 0.
    EXPECT_TRUE((CToolBarButton{0, 0, TBSTYLE_BUTTON, -1}).IsSeparator());
    EXPECT_TRUE((CToolBarButton{32874, 0, TBSTYLE_SEP, -1}).IsSeparator());
    EXPECT_FALSE((CToolBarButton{32874, 0, TBSTYLE_DROPDOWN, 0}).IsSeparator());
}
