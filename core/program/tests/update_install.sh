# Sourced by update_install_good.win.sh and update_install_bad.win.sh, one run each:
# the daily check comes a minute after Qorn starts: as two tests, the two runs can go
# side by side (on two shards).
#
# The real Qorn.exe updating itself from an https service on localhost (Python's
# http.server in ssl, a "localhost" certificate of a test CA that the prefix's
# machine Root store trusts for the test): its daily check a minute after start
# offers the new version; Install downloads and checks the file, and Close hands
# the settings folder to a stub "updater.exe" and ends Qorn. A file whose digest
# is wrong is tried ten times, never kept, and no updater starts. Two more runs: a
# service that trickles the file, and one that never answers the query.
source "$(dirname "${BASH_SOURCE[0]}")/../../../testing/https_test_ca.sh" update
winpath() { printf 'Z:%s' "$1" | sed 's|/|\\|g'; }

make_ca ca
make_server_cert ca srv
trust_ca ca

# One run of Qorn against a service whose reply names setup.bin with `digest`.
run() {  # mode digest
  local work="$tmp/$1"
  mkdir -p "$work/site/update" "$work/site/files"
  case $1 in
    stop) touch "$work/trickle" ;;
    silent) touch "$work/silent" ;;
  esac
  head -c 70000 /dev/urandom > "$work/site/files/setup.bin"
  python3 - "$work" "$tmp/srv.pem" "$tmp/srv.key" <<'PY' &
import http.server, os, ssl, sys, time
work = sys.argv[1]
def marked(name):
    return os.path.exists(os.path.join(work, name))
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(os.path.join(work, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        path = self.path.split("?")[0]
        if marked("silent") and path.endswith("update3.php"):
            time.sleep(600)  # accepts, and never answers
            return
        if marked("trickle") and path.startswith("/files/"):
            # The whole file announced, ten bytes of it each 100 ms.
            body = open(os.path.join(work, "site", path.lstrip("/")), "rb").read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                for at in range(0, len(body), 10):
                    self.wfile.write(body[at:at + 10])
                    self.wfile.flush()
                    with open(os.path.join(work, "trickled"), "w") as f:
                        f.write(str(at + 10))
                    time.sleep(0.1)
            except OSError:
                open(os.path.join(work, "client_gone"), "w").close()
            return
        file = os.path.join(work, "site", path.lstrip("/").replace("update3.php", "reply.txt"))
        if not os.path.isfile(file):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = open(file, "rb").read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[2], sys.argv[3])
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(work, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(work, "port.tmp"), os.path.join(work, "port"))
server.serve_forever()
PY
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
  [ -s "$work/port" ] || fail "the service did not start"
  local port digest
  port=$(cat "$work/port")
  digest=$2
  [ "$digest" = good ] && digest=$(sha256sum "$work/site/files/setup.bin" | cut -d' ' -f1)
  printf 'Qorn v1.4.0\r\nhttps://localhost:%s/files/setup.bin;70000;%s\r\n' "$port" "$digest" \
    > "$work/site/update/reply.txt"
  "$QORN_WINE_RUN" "$QORN_BIN/update_install.exe" "$(winpath "$QORN_BIN/../dist")" "$(winpath "$work")" "$port" "$1" \
    || fail "the $1 update"
}
