"""The benchmarks' loopback sites: a quiet threaded HTTP server that takes
no offence at a browser ending with connections open."""

import http.server
import threading


class _QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a program ended with connections open


def serve(handler):
    """Serves `handler` on a free loopback port from a daemon thread;
    returns the server and its origin."""
    server = _QuietServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}"
