// Lumora Helper. The engine's web-process side provides the extension's
// entry point; the kiosk's renderer application plugs into it.
