// socket.io 1.x server on 127.0.0.1 for the client tests; prints its port.
// Default namespace and "/room": "echo" events are answered with "echo"
// carrying the same data; "message" is answered with a message; "bye" makes
// the server disconnect the socket; "kill" ends the whole transport.
const path = require('path');
const io = require(path.join(process.argv[2], 'node_modules', 'socketio1'))();
function wire(nsp) {
  nsp.on('connection', (socket) => {
    socket.on('echo', (data) => socket.emit('echo', data));
    socket.on('message', (data) => socket.send('got ' + data));
    socket.on('bye', () => socket.disconnect());
    socket.on('kill', () => socket.conn.close());
  });
}
wire(io.of('/'));
wire(io.of('/room'));
const server = require('http').createServer();
io.attach(server, { pingInterval: 2000, pingTimeout: 5000 });
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
setTimeout(() => process.exit(0), 120000);
