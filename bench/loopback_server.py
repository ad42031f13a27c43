"""The benchmarks' loopback sites: a quiet threaded HTTP server that takes
no offence at a browser ending with connections open, and a request
handler with the answers they share."""

import http.server
import mimetypes
import os
import threading


class _QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a program ended with connections open


# For answers that pages of another origin ask for, as a monitoring
# endpoint is asked from the test's page.
ANY_ORIGIN = (("Access-Control-Allow-Origin", "*"),
              ("Access-Control-Allow-Headers", "Content-Type"))


class LoopbackHandler(http.server.BaseHTTPRequestHandler):
    """Keeps connections open, as a real site does, and logs nothing."""

    protocol_version = "HTTP/1.1"
    # Headers and body go out in two writes; with Nagle's algorithm the
    # body waits for the client's delayed acknowledgement of the headers,
    # some 40 ms per response on a kept-open connection.
    disable_nagle_algorithm = True

    def send(self, mime, body, cache_control="no-store", headers=()):
        self.send_response(200)
        self.send_header("Content-Type", mime)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", cache_control)
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def send_file(self, folder, relative, cache_control):
        """The file at `relative` inside `folder`; 404 for anything outside
        it or missing."""
        folder = os.path.realpath(folder)
        path = os.path.realpath(os.path.join(folder, relative))
        if not path.startswith(folder + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        mime = mimetypes.guess_type(path)[0] or "application/octet-stream"
        self.send(mime, body, cache_control)

    def log_message(self, *args):
        pass


def serve(handler):
    """Serves `handler` on a free loopback port from a daemon thread;
    returns the server and its origin."""
    server = _QuietServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}"
