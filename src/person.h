#ifndef PERSON_H
#define PERSON_H

// A person who announces each thing it does with one line of Chinese on standard output.
// The lines are GBK (code page 936) bytes, written as they are: a console in that code page
// shows them as Chinese text, anywhere else they are the same bytes all the same.
class Person {
public:
    void walk();
    void speak();
    void run();
    void eat();
    void sleep();
};

#endif
