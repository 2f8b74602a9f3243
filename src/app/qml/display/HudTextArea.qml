import QtQuick
import QtQuick.Controls
import Numerology

// A text area whose placeholder is plain text. The style's own placeholder is a Text in the
// automatic format that lays out its text before anyone could change that, so it is left empty
// (and made plain once complete) and this one, placed and coloured the same, shows the hint.
TextArea {
    id: area

    property string hint

    // Tab leaves the area, as it does every other field: no text here needs a tab character.
    Keys.onTabPressed: event => {
        nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        event.accepted = true
    }
    Keys.onBacktabPressed: event => {
        nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        event.accepted = true
    }

    // Tall enough for the whole hint while empty: the style only measures its own placeholder.
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             (length > 0 ? 0 : hintText.implicitHeight) + topPadding + bottomPadding)

    Component.onCompleted: {
        for (let i = 0; i < children.length; ++i) {
            if (children[i].textFormat !== undefined)
                children[i].textFormat = Text.PlainText
        }
    }

    HudText {
        id: hintText

        x: area.leftPadding
        y: area.topPadding
        width: area.width - (area.leftPadding + area.rightPadding)
        height: area.height - (area.topPadding + area.bottomPadding)
        text: area.hint
        font: area.font
        color: area.placeholderTextColor
        verticalAlignment: area.verticalAlignment
        elide: Text.ElideRight
        renderType: area.renderType
        visible: !area.length && !area.preeditText && (!area.activeFocus || area.horizontalAlignment !== Qt.AlignHCenter)
    }
}
