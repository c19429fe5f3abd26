// Command hello prints the greeting that package greet makes.
package main

import (
	"fmt"

	"greet"
)

func main() {
	fmt.Println(greet.Hello("gows"))
}
