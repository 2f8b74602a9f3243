import QtQuick

// The app's one text item: always plain, so markup in a translation, a service answer or the
// user's own input is shown as the characters it is and never rendered or fetched.
Text {
    /// The text may be cut with an ellipsis: it must stay one line and its whole text is
    /// reachable another way (a tooltip, the row's own expansion). The layout check fails on
    /// any other cut text.
    property bool elideAllowed: false

    textFormat: Text.PlainText
}
