import QtQuick

// The app's one text item: always plain, so markup in a translation, a service answer or the
// user's own input is shown as the characters it is and never rendered or fetched.
Text {
    textFormat: Text.PlainText
}
