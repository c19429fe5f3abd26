// Package greet is found only through GOPATH: it lives in the workspace's src.
package greet

// Hello returns the greeting for name.
func Hello(name string) string {
	return "Hello, " + name + ", from a GOPATH workspace!"
}
