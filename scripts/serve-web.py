#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""make play-web: serves the web edition on 127.0.0.1 without an access log.

    scripts/serve-web.py DIR PORT     (PORT 0: any free one)

Prints the page's address once the port is bound; what goes wrong (a file not found, a port
taken) goes to stderr, a request that is answered does not."""
import functools
import http.server
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_request(self, code="-", size="-"):
        pass  # every answered request would be a line


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: serve-web.py DIR PORT")
    folder, port = sys.argv[1], sys.argv[2]
    handler = functools.partial(QuietHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", int(port)), handler)
    except (OSError, ValueError) as e:
        sys.exit(f"play-web: port {port} cannot be served ({e}); choose another: make play-web WEB_PORT=8701")
    print(f"Der Tempel des Kemuret im Browser: http://127.0.0.1:{server.server_address[1]}/ "
          "(Ctrl+C ends the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
