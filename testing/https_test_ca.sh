# Sourced by the tests that run an https server on localhost beside a program under
# wine (https_get, update_install): a temporary folder, a fail(), the servers the
# test starts (pids) stopped at exit, and a test CA that the prefix's machine Root
# store trusts only until the test ends.
#   source testing/https_test_ca.sh NAME   (the folder: /tmp/qorn-NAME-XXXXXX)
set -u
tmp=$(mktemp -d "/tmp/qorn-$1-XXXXXX")
pids=()
trusted=
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  if [ -n "$trusted" ]; then "$QORN_WINE_RUN" "$QORN_BIN/https_fetch.exe" untrust "Z:$trusted"; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A CA, and a server certificate for "localhost" it signs.
make_ca() {  # name
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$tmp/$1.key" -out "$tmp/$1.pem" -days 2 \
    -subj "/CN=Qorn test CA $1" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null || fail "openssl CA $1"
  openssl x509 -in "$tmp/$1.pem" -outform der -out "$tmp/$1.der"
}
make_server_cert() {  # ca name
  openssl req -newkey rsa:2048 -nodes -keyout "$tmp/$2.key" -out "$tmp/$2.csr" -subj "/CN=localhost" 2>/dev/null
  printf 'subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > "$tmp/$2.ext"
  openssl x509 -req -in "$tmp/$2.csr" -CA "$tmp/$1.pem" -CAkey "$tmp/$1.key" -CAcreateserial -days 2 \
    -extfile "$tmp/$2.ext" -out "$tmp/$2.pem" 2>/dev/null || fail "openssl server $2"
}
# The prefix trusts the CA until the test ends.
trust_ca() {  # name
  "$QORN_WINE_RUN" "$QORN_BIN/https_fetch.exe" trust "Z:$tmp/$1.der" || fail "trust"
  trusted="$tmp/$1.der"
}
