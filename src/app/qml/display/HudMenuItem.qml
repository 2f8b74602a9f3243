import QtQuick
import QtQuick.Controls
import Numerology

// A menu entry whose text is plain (the toolkit's own draws its text in the automatic format).
MenuItem {
    id: item

    contentItem: HudText {
        text: item.text
        font: item.font
        // The menu is made as wide as its longest entry; past the window's width an entry wraps.
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        color: item.enabled ? HudTheme.text : HudTheme.muted
    }
}
