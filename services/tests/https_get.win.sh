#!/usr/bin/env bash
# THTTPGet over https against Python's http.server wrapped in ssl, with a
# "localhost" certificate of a test CA that the prefix's machine Root store trusts
# for the length of the test: the body arrives from the port the URL names; the
# same server by its IP address (a name the certificate does not hold), a
# server whose CA is not trusted and a redirect to plain http all fail.
# ctest-lock: https-roots
source "$(dirname "$0")/../../testing/https_test_ca.sh" https
# The fetch's own line ("ok ..." or "error"); the runner adds a line of its own on failure.
fetch() { "$QORN_WINE_RUN" "$QORN_BIN/https_fetch.exe" get "$1" | tr -d '\r' | grep -E '^(ok|error)' | head -1; }

# Serves "secure reply <path>" on a port of its own choosing, written to NAME.port;
# "/down" is sent on to the address in the file "down" (a redirect to plain http).
serve() {  # certificate name
  python3 - "$tmp/$1.pem" "$tmp/$1.key" "$tmp/$1.port" "$tmp/down" <<'PY' &
import http.server, ssl, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/down":
            self.send_response(302)
            self.send_header("Location", open(sys.argv[4]).read().strip())
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = ("secure reply " + self.path).encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(sys.argv[3] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(sys.argv[3] + ".tmp", sys.argv[3])
server.serve_forever()
PY
  pids+=($!)
  for _ in $(seq 100); do [ -s "$tmp/$1.port" ] && break; sleep 0.1; done
  [ -s "$tmp/$1.port" ] || fail "the server $1 did not start"
}

# Serves "plain reply <path>" over plain http; its address goes into the file "down".
serve_plain() {
  python3 - "$tmp/plain.port" <<'PY' &
import http.server, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = ("plain reply " + self.path).encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
import os
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
server.serve_forever()
PY
  pids+=($!)
  for _ in $(seq 100); do [ -s "$tmp/plain.port" ] && break; sleep 0.1; done
  [ -s "$tmp/plain.port" ] || fail "the plain server did not start"
  echo "http://localhost:$(cat "$tmp/plain.port")/x" > "$tmp/down"
}

serve_plain
make_ca trusted
make_server_cert trusted good
make_ca stranger
make_server_cert stranger unknown
serve good
serve unknown
good_port=$(cat "$tmp/good.port")
unknown_port=$(cat "$tmp/unknown.port")

trust_ca trusted

out=$(fetch "https://localhost:$good_port/update/update3.php?uid=1")
echo "trusted, by name: $out"
[ "$out" = "ok secure reply /update/update3.php?uid=1" ] || fail "the trusted server's reply"

out=$(fetch "https://127.0.0.1:$good_port/x")
echo "trusted, by address: $out"
[ "$out" = "error" ] || fail "a name the certificate does not hold was accepted"

out=$(fetch "https://localhost:$unknown_port/x")
echo "unknown CA: $out"
[ "$out" = "error" ] || fail "a certificate of an unknown CA was accepted"
out=$(fetch "$(cat "$tmp/down")")
echo "plain http: $out"
[ "$out" = "ok plain reply /x" ] || fail "the plain server's reply"

out=$(fetch "https://localhost:$good_port/down")
echo "redirected to plain http: $out"
[ "$out" = "error" ] || fail "a transfer asked over https ended over plain http"
echo "all https checks passed"
